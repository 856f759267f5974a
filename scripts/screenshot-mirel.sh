#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Starts Mirel on a virtual display, opens an enhanced metafile through the open
# dialog and saves a screenshot of the whole screen:
#   scripts/screenshot-mirel.sh [FILE.emf] [OUT.png] [DISPLAY]
# Needs a built build/bin/Mirel (or MIREL=path), Xvfb, xdotool and ImageMagick.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
file="${1:-$root/../shared/corpus/emf/good/test-041.emf}"
out="${2:-$root/mirel-screenshot.png}"
display="${3:-:93}"
mirel="${MIREL:-$root/build/bin/Mirel}"
file="$(readlink -f "$file")"

# shellcheck source=lib/screenshot.sh
source "$root/scripts/lib/screenshot.sh"
screenshot_display "$display"
screenshot_program "$mirel"
mirel_pid=$program_pid

window=""
for _ in $(seq 50); do
  window="$(xdotool search --all --onlyvisible --pid "$mirel_pid" --name 'Mirel -' 2>/dev/null | head -1 || true)"
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "Mirel's window did not appear" >&2; exit 1; }
xdotool windowmove "$window" 20 20 windowsize "$window" 900 700
# No window manager: focus is given by hand, to the window and then its dialog.
xdotool windowfocus --sync "$window"
xdotool key ctrl+o
dialog=""
for _ in $(seq 25); do
  # The dialog's caption is the form's own (translated), so it is found as
  # the program's other visible window.
  for w in $(xdotool search --all --onlyvisible --pid "$mirel_pid" --name '' 2>/dev/null || true); do
    [ "$w" != "$window" ] && dialog="$w"
  done
  [ -n "$dialog" ] && break
  sleep 0.2
done
[ -n "$dialog" ] || { echo "the open dialog did not appear" >&2; exit 1; }
sleep 1 # let the dialog settle before typing into it
xdotool windowfocus --sync "$dialog"
xdotool type --delay 10 "$file"
xdotool key Return
# The caption names the file once it is shown; a large metafile takes a while.
for _ in $(seq 100); do
  case "$(xdotool getwindowname "$window")" in *"$(basename "$file")"*) break ;; esac
  sleep 0.2
done
sleep 0.5
echo "caption: $(xdotool getwindowname "$window")"
import -window root "$out"
echo "screenshot: $out"
