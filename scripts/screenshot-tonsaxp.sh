#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Starts TonsaXP under a virtual X display with an optional picture, takes a
# screenshot of the whole screen and prints the window's caption.
#   scripts/screenshot-tonsaxp.sh [PICTURE.bmp] [OUT.png]
# Environment: DISPLAY_NUMBER (default 95), TONSAXP (the program; default
# build/bin/TonsaXP), WAIT (seconds before the shot, default 3), OPEN_MENU
# (file, edit or help: opens that menu before the shot).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
picture="${1:-}"
out="${2:-$PWD/tonsaxp-shot.png}"
display=":${DISPLAY_NUMBER:-95}"
program="${TONSAXP:-$root/build/bin/TonsaXP}"
wait_seconds="${WAIT:-3}"

[ -x "$program" ] || { echo "no program at $program (build first, or set TONSAXP)" >&2; exit 1; }

# shellcheck source=lib/screenshot.sh
source "$root/scripts/lib/screenshot.sh"
screenshot_display "$display"

args=()
[ -n "$picture" ] && args+=("$picture")
screenshot_program "$program" "${args[@]}"
app=$program_pid

sleep "$wait_seconds"
window="$(DISPLAY="$display" xdotool search --sync --onlyvisible --pid "$app" --name 'Tonsa for XP' | head -n1)"
case "${OPEN_MENU:-}" in
  file) menu_x=40 ;;
  edit) menu_x=105 ;;
  help) menu_x=170 ;;
  *) menu_x="" ;;
esac
if [ -n "$menu_x" ]; then
  DISPLAY="$display" xdotool mousemove --window "$window" "$menu_x" 10 click 1
  sleep 1
fi
DISPLAY="$display" import -window root "$out"
echo "caption: $(DISPLAY="$display" xdotool getwindowname "$window")"
echo "screenshot: $out"
