# The clipboard on Wayland (weston with a seat): what TonsaXP and Mirel copy,
# wl-paste sees as image types and reads back as the picture; what wl-copy
# offers as an image they paste, and copy again unchanged.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
: "${TONSA_BIN:?}" "${TONSA_CORPUS_DIR:?}" "${WAYLAND_DISPLAY:?}" "${WESTON_X_DISPLAY:?}"
work="$(mktemp -d)"
trap 'kill "${program:-}" 2>/dev/null; rm -rf "$work"' EXIT
cp "$TONSA_CORPUS_DIR/bmpsuite/g/rgb24.bmp" "$work/picture.bmp" # 127 x 64
convert "$TONSA_CORPUS_DIR/bmpsuite/g/pal8.bmp" "$work/other.png" # 127 x 64 too: scale it
convert "$work/other.png" -resize 40x30! "$work/other.png"

# Keys typed on weston's own X display reach the focused Wayland window. A
# click in the middle of the screen, which the program's window always covers
# (on an empty part of it), gives it the keyboard focus back after wl-copy took
# it.
keys() {
  DISPLAY="$WESTON_X_DISPLAY" xdotool mousemove 512 350 click 1 sleep 0.3 key --delay 50 "$@"
  sleep 1
}

size_of_clipboard_image() {
  run_bounded 10 wl-paste --type "$1" >"$work/pasted" || fail "wl-paste --type $1 failed"
  identify -format '%wx%h' "$work/pasted" 2>/dev/null
}

for name in TonsaXP Mirel; do
  "$TONSA_BIN/$name" "$work/picture.bmp" 2>"$work/$name.err" &
  program=$!
  sleep 3
  keys ctrl+c
  types="$(run_bounded 10 wl-paste --list-types)"
  for type in image/png image/bmp; do
    grep -qx "$type" <<<"$types" || fail "$name's copy does not offer $type (offers: $(echo $types))"
  done
  expect_equal "$name's copied picture as wl-paste reads it (PNG)" "$(size_of_clipboard_image image/png)" "127x64"
  expect_equal "$name's copied picture as wl-paste reads it (BMP)" "$(size_of_clipboard_image image/bmp)" "127x64"

  run_bounded 10 wl-copy --type image/png <"$work/other.png" || fail "wl-copy failed"
  sleep 0.5
  keys ctrl+v
  printf 'not a picture' | run_bounded 10 wl-copy
  sleep 0.5
  keys ctrl+c
  expect_equal "$name pastes what wl-copy offered and copies it again" "$(size_of_clipboard_image image/png)" "40x30"
  kill "$program"
  wait "$program" 2>/dev/null
  [ ! -s "$work/$name.err" ] || { cat "$work/$name.err" >&2; fail "$name wrote to stderr"; }
done
