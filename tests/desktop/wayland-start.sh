# SPDX-License-Identifier: GPL-2.0-or-later
# Both programs on a Wayland compositor that has no screenshot tool for us
# (mutter, kwin_wayland): started with a file on the command line, each shows
# its main window with that file's name in the title, and writes nothing to
# stderr. What a program tells the compositor is read from its own protocol
# trace (WAYLAND_DEBUG, written to stderr beside anything else the program
# writes there). The title is set before the file is read, so TonsaXP's main
# window then grabs itself with the file open and its about box over it
# (desktop_probe): the picture must be in it.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
: "${TONSA_BIN:?}" "${TONSA_TESTS:?}" "${TONSA_CORPUS_DIR:?}" "${WAYLAND_DISPLAY:?}"
work="$(mktemp -d)"
trap 'kill "${program:-}" 2>/dev/null; rm -rf "$work"' EXIT
cp "$TONSA_CORPUS_DIR/bmpsuite/g/rgb24.bmp" "$work/picture.bmp"

# The trace's lines start with a time in brackets; everything else is the
# program's own output.
protocol_line='^\[ *[0-9]+\.[0-9]+\] '

# True once the trace shows a top-level window titled TITLE that has acked a
# configure from the compositor and committed a drawn frame after its title
# was set: it is on the screen with that title.
shows_titled() {
  grep -E "$protocol_line" "$1" | awk -v title="$2" '
    index($0, "xdg_toplevel@") && index($0, ".set_title(\"" title "\")") { titled = 1 }
    titled && / -> xdg_surface@[0-9]+\.ack_configure\(/ { acked = 1 }
    acked && / -> wl_surface@[0-9]+\.attach\(wl_buffer@/ { drawn = 1 }
    drawn && / -> wl_surface@[0-9]+\.commit\(/ { shown = 1 }
    END { exit !shown }'
}

for name in TonsaXP Mirel; do
  case "$name" in
  TonsaXP) title="Tonsa for XP -[picture.bmp]" ;;
  Mirel) title="Mirel -[picture.bmp]" ;;
  esac
  WAYLAND_DEBUG=client "$TONSA_BIN/$name" "$work/picture.bmp" 2>"$work/$name.trace" &
  program=$!
  wait_for 30 "$name to show '$title'" shows_titled "$work/$name.trace" "$title"
  kill -0 "$program" 2>/dev/null || fail "$name ended on its own"
  echo "ok: $name shows '$title'"
  kill "$program"
  wait "$program" 2>/dev/null
  program=""
  grep -v -E "$protocol_line" "$work/$name.trace" >"$work/$name.err"
  [ ! -s "$work/$name.err" ] || { cat "$work/$name.err" >&2; fail "$name wrote to stderr"; }
  echo "ok: $name wrote nothing to stderr"
done

run_bounded 60 "$TONSA_TESTS/desktop_probe" grab-about "$work/grab.png" "$work/picture.bmp" 2>"$work/grab.err" ||
  { cat "$work/grab.err" >&2; fail "TonsaXP's grab with the about box failed"; }
[ ! -s "$work/grab.err" ] || { cat "$work/grab.err" >&2; fail "TonsaXP with its about box wrote to stderr"; }
greens="$(green_pixels "$work/grab.png")"
[ "$greens" -ge 150 ] || {
  cp "$work/grab.png" "/tmp/${TONSA_SESSION:-wayland}-grab.png"
  fail "TonsaXP does not show the picture ($greens green pixels; grab saved as /tmp/${TONSA_SESSION:-wayland}-grab.png)"
}
echo "ok: TonsaXP shows the picture under its about box ($greens green pixels)"
