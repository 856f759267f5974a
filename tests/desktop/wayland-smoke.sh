# SPDX-License-Identifier: GPL-2.0-or-later
# Both programs on a headless Wayland compositor: started with a file on the
# command line they open it and show it (the screen changes), the about box
# opens and closes, and nothing is written to stderr (Wayland forbids placing
# windows and setting their opacity; the programs do without, quietly).
set -uo pipefail
source "$(dirname "$0")/lib.sh"
: "${TONSA_BIN:?}" "${TONSA_TESTS:?}" "${TONSA_CORPUS_DIR:?}" "${WAYLAND_DISPLAY:?}"
work="$(mktemp -d)"
trap 'kill "${program:-}" 2>/dev/null; rm -rf "$work"' EXIT
cp "$TONSA_CORPUS_DIR/bmpsuite/g/rgb24.bmp" "$work/picture.bmp"

# Saves the compositor's screen as FILE.
screenshot() {
  (cd "$work" && rm -f wayland-screenshot-*.png && run_bounded 20 weston-screenshooter >/dev/null 2>&1) ||
    fail "weston-screenshooter failed"
  mv "$work"/wayland-screenshot-*.png "$1"
}

expect_quiet() {
  local what="$1" log="$2"
  [ ! -s "$log" ] || { cat "$log" >&2; fail "$what wrote to stderr"; }
  echo "ok: $what wrote nothing to stderr"
}

# True when a new screenshot (kept as NAME.png) shows the picture, or when the
# program has ended (nothing more will come).
shows_picture() {
  kill -0 "$program" 2>/dev/null || return 0
  screenshot "$work/$1.png"
  [ "$(green_pixels "$work/$1.png")" -ge 150 ]
}

screenshot "$work/empty.png"
for name in TonsaXP Mirel; do
  "$TONSA_BIN/$name" "$work/picture.bmp" 2>"$work/$name.err" &
  program=$!
  # Waits until the screen shows the picture (or the program has ended).
  (wait_for 30 "$name to show the picture" shows_picture "$name") >/dev/null 2>&1
  kill -0 "$program" 2>/dev/null || fail "$name ended on its own"
  kill "$program"
  wait "$program" 2>/dev/null
  greens="$(green_pixels "$work/$name.png")"
  [ "$greens" -ge 150 ] || {
    cp "$work/$name.png" "/tmp/wayland-$name.png"
    fail "$name does not show the picture ($greens green pixels; screen saved as /tmp/wayland-$name.png)"
  }
  echo "ok: $name shows the file given on its command line"
  expect_quiet "$name" "$work/$name.err"
done

run_bounded 60 "$TONSA_TESTS/desktop_probe" about 2>"$work/about.err" || fail "the about box run failed"
echo "ok: about box opened and closed"
expect_quiet "the about box run" "$work/about.err"
