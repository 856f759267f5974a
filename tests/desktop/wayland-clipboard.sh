# SPDX-License-Identifier: GPL-2.0-or-later
# The clipboard on Wayland (weston with a seat): what TonsaXP and Mirel copy,
# wl-paste sees as image types and reads back as the picture; what wl-copy
# offers as an image they paste, and copy again unchanged.
#
# A Wayland client may set the selection only with the serial of a recent input
# event on its focused surface, so every key is typed once the program holds
# the keyboard focus, and every step waits for the message that ends the one
# before it, as weston logs them.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/weston.sh"
: "${TONSA_BIN:?}" "${TONSA_CORPUS_DIR:?}" "${WAYLAND_DISPLAY:?}" "${WESTON_X_DISPLAY:?}"
work="$(mktemp -d)"
trap 'kill "${program:-}" 2>/dev/null; proto_log_stop; rm -rf "$work"' EXIT
cp "$TONSA_CORPUS_DIR/bmpsuite/g/rgb24.bmp" "$work/picture.bmp" # 127 x 64
convert "$TONSA_CORPUS_DIR/bmpsuite/g/pal8.bmp" "$work/other.png" # 127 x 64 too: scale it
convert "$work/other.png" -resize 40x30! "$work/other.png"
proto_log_start "$work/proto.log"

# Types KEYS on weston's own X display, which weston passes to the focused
# Wayland window, once CLIENT holds the keyboard focus.
keys_to() {
  local client="$1" name="$2"
  shift 2
  wait_keyboard_focus "$client" "$name"
  DISPLAY="$WESTON_X_DISPLAY" xdotool key --delay 50 "$@"
}

# Ctrl+C in the program; returns once weston has taken its selection (and
# offers it back to the program, which holds the focus).
copy_in() {
  local client="$1" name="$2" set offered
  set="$(proto_count "$client" 'rq wl_data_device@[0-9]+\.set_selection\(wl_data_source')"
  offered="$(proto_count "$client" 'ev wl_data_device@[0-9]+\.selection\(wl_data_offer')"
  keys_to "$client" "$name" ctrl+c
  wait_proto "$client" "$set" 'rq wl_data_device@[0-9]+\.set_selection\(wl_data_source' "$name to set the selection"
  wait_proto "$client" "$offered" 'ev wl_data_device@[0-9]+\.selection\(wl_data_offer' "weston to take $name's selection"
}

size_of_clipboard_image() {
  run_bounded 10 wl-paste --type "$1" >"$work/pasted" || fail "wl-paste --type $1 failed"
  identify -format '%wx%h' "$work/pasted" 2>/dev/null
}

# name, app id, the caption that a paste gives
for program_case in "TonsaXP io.github.tonsa.TonsaXP Tonsa for XP" "Mirel io.github.tonsa.Mirel Mirel -[Untitle.bmp]"; do
  read -r name app_id pasted_caption <<<"$program_case"
  "$TONSA_BIN/$name" "$work/picture.bmp" 2>"$work/$name.err" &
  program=$!
  client="$(proto_client "$app_id")" || exit 1
  copy_in "$client" "$name"
  types="$(run_bounded 10 wl-paste --list-types)"
  for type in image/png image/bmp; do
    grep -qx "$type" <<<"$types" || fail "$name's copy does not offer $type (offers: $(tr "\n" " " <<<"$types"))"
  done
  expect_equal "$name's copied picture as wl-paste reads it (PNG)" "$(size_of_clipboard_image image/png)" "127x64"
  expect_equal "$name's copied picture as wl-paste reads it (BMP)" "$(size_of_clipboard_image image/bmp)" "127x64"

  # wl-copy returns once its selection is set. The paste is over when the
  # caption names the pasted picture; only then may another selection replace
  # the one being read.
  run_bounded 10 wl-copy --type image/png <"$work/other.png" || fail "wl-copy failed"
  caption_set="rq xdg_toplevel@[0-9]+\.set_title\(\"$(sed 's/[][]/\\&/g' <<<"$pasted_caption")\"\)"
  captions="$(proto_count "$client" "$caption_set")"
  keys_to "$client" "$name" ctrl+v
  wait_proto "$client" "$captions" "$caption_set" "$name's caption after the paste"
  printf 'not a picture' | run_bounded 10 wl-copy || fail "wl-copy failed"
  copy_in "$client" "$name"
  expect_equal "$name pastes what wl-copy offered and copies it again" "$(size_of_clipboard_image image/png)" "40x30"
  kill "$program"
  wait "$program" 2>/dev/null
  [ ! -s "$work/$name.err" ] || { cat "$work/$name.err" >&2; fail "$name wrote to stderr"; }
done
