# SPDX-License-Identifier: GPL-2.0-or-later
# Weston's requests to change a window's state (maximise, full screen,
# minimise), from its own keys and from the buttons Qt draws in title bars on
# Wayland, end neither program and make neither write to stderr, for every kind
# of window: dialogs of fixed size (ours and Qt's own) and resizable windows.
# A maximised window must take exactly the size weston gives it, or weston ends
# the client with a protocol error.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/weston.sh"
: "${TONSA_BIN:?}" "${TONSA_TESTS:?}" "${TONSA_CORPUS_DIR:?}" "${WAYLAND_DISPLAY:?}" "${WESTON_X_DISPLAY:?}"
work="$(mktemp -d)"
trap 'kill "${program:-}" 2>/dev/null; proto_log_stop; rm -rf "$work"' EXIT
cp "$TONSA_CORPUS_DIR/bmpsuite/g/rgb24.bmp" "$work/picture.bmp"
# Qt stops counting a window as shown when a frame callback is 100 ms late and
# repaints it when the callback comes. On a loaded machine weston once (in
# about twenty runs) ended TonsaXP for a frame of the old size right after its
# main window had acknowledged a maximised configure; such a late repaint is
# the likely cause. The test is about the requests, not the machine's load, so
# Qt here waits for frame callbacks as long as weston takes.
export QT_WAYLAND_FRAME_CALLBACK_TIMEOUT=60000
proto_log_start "$work/proto.log"

expect_quiet() {
  [ ! -s "$2" ] || { cat "$2" >&2; fail "$1 wrote to stderr"; }
  echo "ok: $1 wrote nothing to stderr"
}

# TonsaXP's windows, one after another (the probe prints what it asked).
run_bounded 90 "$TONSA_TESTS/window_states_probe" weston "$work/picture.bmp" 2>"$work/probe.err"
status=$?
[ "$status" = 0 ] || { cat "$work/probe.err" >&2; fail "TonsaXP's windows did not take every request (status $status)"; }
expect_quiet "TonsaXP's windows" "$work/probe.err"

# True when CLIENT, after log line MARK, was configured with a size of SIZE
# ("any": the compositor's own; "none": the client's choice), acknowledged it
# and then committed a frame: it has taken the new state.
took_state() {
  proto_lines "${1%@*}@$2" '' |
    awk -v size="$3" '
      / ev xdg_toplevel@[0-9]+\.configure\(/ {
        given = ($0 ~ /configure\(0, 0,/) ? "none" : "any"
        if (given == size) configured = 1 }
      configured && / rq xdg_surface@[0-9]+\.ack_configure\(/ { acked = 1 }
      acked && / rq wl_surface@[0-9]+\.commit\(/ { committed = 1 }
      END { exit !committed }'
}

# Mirel's main window, through weston's keys: maximise and back, full screen
# and back.
"$TONSA_BIN/Mirel" "$work/picture.bmp" 2>"$work/Mirel.err" &
program=$!
client="$(proto_client io.github.tonsa.Mirel)" || exit 1
# A maximised or full-screen window is given weston's size, a normal one
# chooses its own.
for step in super+shift+m:any super+shift+m:none super+shift+f:any super+shift+f:none; do
  keys="${step%:*}"
  wait_keyboard_focus "$client" Mirel
  mark="$(wc -l <"$proto_log")"
  DISPLAY="$WESTON_X_DISPLAY" xdotool key "$keys"
  wait_for 30 "Mirel to take the state weston's $keys gives" took_state "$client" "$mark" "${step#*:}"
  kill -0 "$program" 2>/dev/null || fail "Mirel ended after weston's $keys"
  echo "ok: Mirel took weston's $keys"
done
kill "$program"
wait "$program" 2>/dev/null
program=""
expect_quiet Mirel "$work/Mirel.err"
