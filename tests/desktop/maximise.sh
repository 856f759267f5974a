# SPDX-License-Identifier: GPL-2.0-or-later
# Maximising on an X11 desktop, asked for as a task bar or a title-bar double
# click asks (a _NET_WM_STATE message to the window manager): the main windows
# of both programs maximise at the first try, stay so once the program and the
# window manager have handled everything that followed, and go back to their
# frame when the maximise is undone.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
: "${TONSA_BIN:?}" "${TONSA_CORPUS_DIR:?}" "${DESKTOP_WATCH:?}"
work="$(mktemp -d)"
trap 'kill "${program:-}" 2>/dev/null; rm -rf "$work"' EXIT
cp "$TONSA_CORPUS_DIR/bmpsuite/g/rgb24.bmp" "$work/picture.bmp"

for program_case in "TonsaXP|Tonsa for XP -[picture.bmp]" "Mirel|Mirel -[picture.bmp]"; do
  name="${program_case%%|*}"
  caption="${program_case#*|}"
  "$TONSA_BIN/$name" "$work/picture.bmp" 2>"$work/$name.err" &
  program=$!
  main="$(window_titled "$program" "$caption")" || fail "$name's window did not appear"
  placed="$(outer_geometry "$main")"
  program_caught_up "$program" "$main"

  "$DESKTOP_WATCH" state "$main" add _NET_WM_STATE_MAXIMIZED_VERT _NET_WM_STATE_MAXIMIZED_HORZ
  wait_for 20 "$name's window to maximise" is_maximised "$main"
  program_caught_up "$program" "$main"
  window_manager_caught_up "$main"
  is_maximised "$main" || fail "$name undid its maximise: frame $(outer_geometry_now "$main"), states $(window_states "$main" | tr '\n' ' ')"
  echo "ok: $name maximises at the first try"

  "$DESKTOP_WATCH" state "$main" remove _NET_WM_STATE_MAXIMIZED_VERT _NET_WM_STATE_MAXIMIZED_HORZ
  wait_for 20 "$name's window to return to $placed" frame_is "$main" "$placed"
  echo "ok: $name's maximise undone: frame $placed"

  kill -0 "$program" 2>/dev/null || fail "$name ended"
  kill "$program"
  wait "$program" 2>/dev/null
  [ ! -s "$work/$name.err" ] || { cat "$work/$name.err" >&2; fail "$name wrote to stderr"; }
done
