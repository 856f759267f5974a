# SPDX-License-Identifier: GPL-2.0-or-later
# A headless compositor's own requests to change a window's state (mutter's
# maximise, full-screen and minimise keys; KWin's shortcuts for them) and the
# ones Qt's title bar makes end neither program and make neither write to
# stderr, for every kind of TonsaXP window and Mirel's main window
# (window_states_probe; the requests reach the compositor through its D-Bus
# interfaces on the session's bus). TONSA_SESSION names the compositor.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
: "${TONSA_TESTS:?}" "${TONSA_CORPUS_DIR:?}" "${TONSA_SESSION:?}" "${WAYLAND_DISPLAY:?}" "${DBUS_SESSION_BUS_ADDRESS:?}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$TONSA_CORPUS_DIR/bmpsuite/g/rgb24.bmp" "$work/picture.bmp"

run_bounded 90 "$TONSA_TESTS/window_states_probe" "$TONSA_SESSION" "$work/picture.bmp" 2>"$work/probe.err"
status=$?
[ "$status" = 0 ] || { cat "$work/probe.err" >&2; fail "the windows did not take every request (status $status)"; }
[ ! -s "$work/probe.err" ] || { cat "$work/probe.err" >&2; fail "the programs' windows wrote to stderr"; }
echo "ok: nothing written to stderr"
