# SPDX-License-Identifier: GPL-2.0-or-later
# A desktop's own requests to change a window's state end neither program and
# make neither write to stderr, for every kind of TonsaXP window and Mirel's
# main window (window_states_probe). Headless Wayland compositors: their own
# maximise, full-screen and minimise (mutter's keys, KWin's shortcuts, reached
# through their D-Bus interfaces on the session's bus) and the ones Qt's title
# bar makes. X11 window managers: the messages a task bar sends.
# TONSA_SESSION names the session.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
: "${TONSA_TESTS:?}" "${TONSA_CORPUS_DIR:?}" "${TONSA_SESSION:?}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$TONSA_CORPUS_DIR/bmpsuite/g/rgb24.bmp" "$work/picture.bmp"

case "$TONSA_SESSION" in
openbox | xfwm4) desktop=x11 ;;
*) desktop="$TONSA_SESSION" ;;
esac
run_bounded 90 "$TONSA_TESTS/window_states_probe" "$desktop" "$work/picture.bmp" 2>"$work/probe.err"
status=$?
[ "$status" = 0 ] || { cat "$work/probe.err" >&2; fail "the windows did not take every request (status $status)"; }
[ ! -s "$work/probe.err" ] || { cat "$work/probe.err" >&2; fail "the programs' windows wrote to stderr"; }
echo "ok: nothing written to stderr"
