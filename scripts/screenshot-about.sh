#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Starts TonsaXP on a virtual display, opens the about box from the Help menu,
# waits for its fade-in and saves a screenshot of the whole screen:
#   scripts/screenshot-about.sh [OUT.png]
# Environment: DISPLAY_NUMBER (default 94), TONSAXP (default build/bin/TonsaXP).
# Needs Xvfb, xdotool and ImageMagick.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/about-screenshot.png}"
display=":${DISPLAY_NUMBER:-94}"
tonsaxp="${TONSAXP:-$root/build/bin/TonsaXP}"

# shellcheck source=lib/screenshot.sh
source "$root/scripts/lib/screenshot.sh"
screenshot_display "$display"
screenshot_program "$tonsaxp"

main="$(find_window '^Tonsa for XP')"
[ -n "$main" ] || { echo "TonsaXP's window did not appear" >&2; exit 1; }
# No window manager: focus is given by hand.
xdotool windowfocus --sync "$main"
sleep 0.5
xdotool key alt+h
sleep 0.5
xdotool key a
about="$(find_window '^バージョン情報$')"
[ -n "$about" ] || { echo "the about box did not appear" >&2; exit 1; }
sleep 1 # the fade-in takes about 270 ms
import -window root "$out"
xdotool key Return # closes it, fading out
echo "$out"
