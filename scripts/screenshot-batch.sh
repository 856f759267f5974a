#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A batch run under a virtual X display through the real confirmation box and
# result log: makes sample files in two folders (one of them a text file named
# .bmp), takes a shot of the first question, answers every question with Enter
# (Yes), takes a shot of the log, then closes it with Enter.
#   scripts/screenshot-batch.sh [OUT-PREFIX]     writes OUT-PREFIX-box.png, OUT-PREFIX-log.png
# Environment: DISPLAY_NUMBER (default 96), BUILD (build folder, default build-batch).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
prefix="${1:-$PWD/batch-shot}"
display=":${DISPLAY_NUMBER:-96}"
build="${BUILD:-$root/build-batch}"
child="$build/tests/batch_run_child"

[ -x "$child" ] || { echo "no $child (build the target batch_run_child first)" >&2; exit 1; }

# shellcheck source=lib/screenshot.sh
source "$root/scripts/lib/screenshot.sh"
screenshot_display "$display"

work="$(mktemp -d)"
session_dirs+=("$work")
mkdir -p "$work/写真" "$work/scans"
convert -size 64x48 gradient:red-blue -type TrueColor "BMP3:$work/写真/表.bmp"
convert -size 64x48 gradient:yellow-green -type TrueColor "BMP3:$work/写真/b.bmp"
convert -size 64x48 plasma:fractal -seed 1 -type Palette "BMP3:$work/scans/palette.bmp"
echo "not a picture" > "$work/scans/notes.bmp"

screenshot_program "$child" --real-dialogs "$work/写真" "$work/scans"
app=$program_pid

# xdotool's name patterns do not match Japanese reliably, so captions are
# compared whole.
find_window() { # prints the id of the visible window captioned exactly $1, if any
  local w
  for w in $(DISPLAY="$display" xdotool search --onlyvisible --pid "$app" --name '' 2>/dev/null); do
    [ "$(DISPLAY="$display" xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && { echo "$w"; return; }
  done
}
await_window() { # waits up to 10 s for find_window $1
  local w
  for _ in $(seq 100); do
    w="$(find_window "$1")"
    [ -n "$w" ] && { echo "$w"; return; }
    sleep 0.1
  done
  echo "no window captioned $1" >&2
  return 1
}

box="$(await_window '警告')"
sleep 0.5
DISPLAY="$display" import -window root "$prefix-box.png"
for _ in $(seq 100); do
  [ -n "$(find_window '連続処理結果')" ] && break
  box="$(find_window '警告')"
  [ -n "$box" ] && DISPLAY="$display" xdotool windowfocus --sync "$box" key Return
  sleep 0.3
done
log="$(await_window '連続処理結果')"
sleep 1 # the fade-in
DISPLAY="$display" import -window root "$prefix-log.png"
echo "caption: $(DISPLAY="$display" xdotool getwindowname "$log")"
DISPLAY="$display" xdotool windowfocus --sync "$log" key Return
wait "$app"
app=""
echo "screenshots: $prefix-box.png $prefix-log.png"
