#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Starts TonsaXP on a virtual display, asks for help with F1 and saves a
# screenshot of the whole screen with the help window:
#   scripts/screenshot-help.sh [OUT.png] [menu]
# With "menu", F1 is pressed on the Edit menu's entry "画像から色1を抽出" instead
# of in the window, so the help window opens at that entry's page.
# Environment: DISPLAY_NUMBER (default 97), TONSAXP (default build/bin/TonsaXP,
# with the help file TonsaXP.qch beside it), PICTURE (a .bmp to open first).
# Needs Xvfb, xdotool and ImageMagick.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/help-screenshot.png}"
mode="${2:-window}"
display=":${DISPLAY_NUMBER:-97}"
tonsaxp="${TONSAXP:-$root/build/bin/TonsaXP}"
picture="${PICTURE:-$root/../shared/corpus/bmpsuite/g/rgb24.bmp}"

# shellcheck source=lib/screenshot.sh
source "$root/scripts/lib/screenshot.sh"
screenshot_display "$display"
args=()
[ -f "$picture" ] && args+=("$picture")
screenshot_program "$tonsaxp" "${args[@]}"

main="$(find_window '^Tonsa for XP')"
[ -n "$main" ] || { echo "TonsaXP's window did not appear" >&2; exit 1; }
xdotool windowmove "$main" 10 10
# No window manager: focus is given by hand.
xdotool windowfocus --sync "$main"
sleep 0.5
if [ "$mode" = menu ]; then
  # Edit menu opened from the keyboard highlights its first enabled entry: copy
  # (paste is greyed while the clipboard holds no picture); one down is pick colour 1.
  xdotool key alt+e
  sleep 0.5
  xdotool key Down
  sleep 0.3
fi
xdotool key F1

# xdotool's name patterns miss Japanese captions: compare the names here.
help=""
for _ in $(seq 50); do
  for window in $(xdotool search --onlyvisible --pid "$program_pid" --name '.' 2>/dev/null || true); do
    case "$(xdotool getwindowname "$window")" in ヘルプ*) help="$window" ;; esac
  done
  [ -n "$help" ] && break
  sleep 0.2
done
[ -n "$help" ] || { echo "the help window did not appear" >&2; exit 1; }
xdotool windowmove "$help" 360 180
sleep 1.5
echo "main window: $(xdotool getwindowname "$main")"
echo "help window: $(xdotool getwindowname "$help")"
import -window root "$out"
echo "screenshot: $out"
