# SPDX-License-Identifier: GPL-2.0-or-later
# Frames under openbox: the main window's Left/Top/Width/Height are its outer
# frame's; the dialogs keep their client sizes, are centred on the main window
# frames counted, and carry only the title-bar buttons their forms name; the
# confirmation box's top edge is at the main window's Top + Height / 2.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
: "${TONSA_BIN:?}" "${TONSA_TESTS:?}" "${TONSA_CORPUS_DIR:?}"
work="$(mktemp -d)"
trap 'kill "${program:-}" 2>/dev/null; rm -rf "$work"' EXIT
export PROBE_HOLD_MS=3000
screen_width="$(xwininfo -root | awk '/^  Width:/ { print $NF }')"

# Centred on the main window by outer frames: Left + (Width - w) / 2.
expect_centred_on_main() {
  local what="$1" outer="$2" main="$3"
  set -- $outer $main
  expect_equal "$what left" "$1" "$(($5 + ($7 - $3) / 2))"
  expect_equal "$what top" "$2" "$(($6 + ($8 - $4) / 2))"
}

# True when the window's outer frame is centred on the main window's.
is_centred_on_main() {
  local outer main
  outer="$(outer_geometry_now "$1")" && main="$(outer_geometry_now "$2")" || return 1
  set -- $outer $main
  [ "$1" = "$(($5 + ($7 - $3) / 2))" ] && [ "$2" = "$(($6 + ($8 - $4) / 2))" ]
}

# True when the window's outer frame starts at LEFT TOP.
frame_starts_at() {
  local outer
  outer="$(outer_geometry_now "$1")" || return 1
  set -- $outer "$2" "$3"
  [ "$1" = "$5" ] && [ "$2" = "$6" ]
}

# Waits until the program and the window manager have settled a window where
# the checks after it expect it (the program places a dialog once more when
# the window manager's real frame arrives); when that never happens, the
# checks name what is wrong.
settle() {
  (wait_for "$@") >/dev/null 2>&1 || true
}

# What the program asks for (the Motif hints: functions and decorations) and
# what the window manager grants (_NET_WM_ALLOWED_ACTIONS). openbox keeps the
# minimise and close buttons whatever the hints say, so those two are checked
# in the hints only.
expect_buttons() {
  local what="$1" id="$2" close="$3"
  for action in MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
    has_action "$id" "$action" && fail "$what offers $action ($(allowed_actions "$id" | tr '\n' ' '))"
  done
  # shellcheck disable=SC2046
  set -- $(motif_hints "$id")
  [ $# -ge 3 ] || fail "$what has no Motif hints"
  local functions=$(($2)) decorations=$(($3))
  # resize 0x02, minimise 0x08, maximise 0x10; handle 0x04, minimise 0x20, maximise 0x40
  (((functions & 0x1a) == 0 && (decorations & 0x64) == 0)) ||
    fail "$what asks for resizing, minimising or maximising (Motif hints $*)"
  if [ "$close" = yes ]; then
    (((functions & 0x20) != 0 && (decorations & 0x10) != 0)) || fail "$what asks for no close box (Motif hints $*)"
    has_action "$id" CLOSE || fail "$what cannot be closed by the window manager"
  else
    (((functions & 0x20) == 0 && (decorations & 0x10) == 0)) || fail "$what asks for a close box (Motif hints $*)"
  fi
  echo "ok: $what title-bar buttons (Motif hints $*)"
}

# The program itself: its main window.
"$TONSA_BIN/TonsaXP" &
program=$!
main="$(window_titled "$program" "Tonsa for XP")" || fail "TonsaXP's window did not appear"
main_outer="$(outer_geometry "$main")"
expect_equal "main window outer frame (Left Top Width Height)" "$main_outer" "197 111 504 561"
for action in MINIMIZE MAXIMIZE_HORZ CLOSE RESIZE; do
  has_action "$main" "$action" || fail "main window lacks $action"
done
echo "ok: main window title-bar buttons"
kill "$program"
wait "$program" 2>/dev/null

# The about box, opened as the Help menu opens it.
"$TONSA_TESTS/desktop_probe" about &
program=$!
about="$(window_titled "$program" "バージョン情報")" || fail "the about box did not appear"
main="$(window_titled "$program" "Tonsa for XP")"
settle 10 "the about box centred on the main window" is_centred_on_main "$about" "$main"
about_outer="$(outer_geometry "$about")"
expect_equal "about box client size" "$(client_geometry "$about" | cut -d' ' -f3-)" "252 184"
expect_centred_on_main "about box" "$about_outer" "$(outer_geometry "$main")"
expect_buttons "about box" "$about" yes
wait_bounded 30 "$program" || fail "desktop_probe ended with status $?"

# A batch run: the confirmation box, then the result log.
cp "$TONSA_CORPUS_DIR/bmpsuite/g/pal8.bmp" "$work/one.bmp"
chmod u+w "$work/one.bmp" # the corpus is read-only, and a batch run writes the file
"$TONSA_TESTS/desktop_probe" batch "$work/one.bmp" &
program=$!
box="$(window_titled "$program" "警告")" || fail "the confirmation box did not appear"
main="$(window_titled "$program" "Tonsa for XP")"
set -- $(outer_geometry "$box")
settle 10 "the confirmation box in its place" frame_starts_at "$box" "$(((screen_width - $3) / 2))" "$((111 + 561 / 2))"
set -- $(outer_geometry "$box")
expect_equal "confirmation box top (main Top + Height / 2)" "$2" "$((111 + 561 / 2))"
expect_equal "confirmation box left (centred on the screen)" "$1" "$(((screen_width - $3) / 2))"
log="$(window_titled "$program" "連続処理結果")" || fail "the result log did not appear"
settle 10 "the result log centred on the main window" is_centred_on_main "$log" "$main"
expect_equal "result log client size" "$(client_geometry "$log" | cut -d' ' -f3-)" "428 288"
expect_centred_on_main "result log" "$(outer_geometry "$log")" "$(outer_geometry "$main")"
expect_buttons "result log" "$log" no
wait_bounded 30 "$program" || fail "desktop_probe ended with status $?"
