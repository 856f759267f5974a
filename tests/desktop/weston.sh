# SPDX-License-Identifier: GPL-2.0-or-later
# Shared by the desktop tests on weston; source it after lib.sh. Follows what
# happens between the programs and the compositor through weston's own log of
# every Wayland message (weston-debug's "proto" stream; weston runs with
# --debug), so that a test waits for the event it needs (a window mapped, the
# keyboard focus arriving, a selection set) instead of sleeping.

# Starts logging into FILE; stops with the test (proto_log_stop).
proto_log_start() {
  proto_log="$1"
  : >"$proto_log"
  weston-debug proto -o "$proto_log" &
  proto_logger=$!
  # The logger's own first requests appear once its subscription holds.
  wait_for 20 "weston's protocol log" test -s "$proto_log"
}

proto_log_stop() {
  [ -n "${proto_logger:-}" ] && kill "$proto_logger" 2>/dev/null
  proto_logger=""
}

# A client is named by its address in the log and the line where the test met
# it ("0x55d0c8a0@74"): weston reuses the addresses of clients that have gone,
# so only the lines from there on are this client's.

# The lines of CLIENT that match the extended regular expression PATTERN.
proto_lines() {
  local address="${1%@*}" from="${1#*@}"
  tail -n "+$from" "$proto_log" | grep -E "client $address .*$2"
}

proto_count() {
  proto_lines "$1" "$2" | wc -l
}

# Prints the client that named its window APP_ID (the newest such client),
# waiting until one has.
proto_client() {
  local app_id="$1" line
  wait_for 30 "a window of $app_id" grep -q "set_app_id(\"$app_id\")" "$proto_log"
  line="$(grep -n "set_app_id(\"$app_id\")" "$proto_log" | tail -1)"
  echo "$(sed -n 's/.* client \(0x[0-9a-f]*\) .*/\1/p' <<<"$line")@${line%%:*}"
}

# True when CLIENT holds the keyboard focus and has made its window active.
# Qt activates a window only after a round trip to the compositor that follows
# the keyboard enter (a wl_display.sync and its done); keys that arrive before
# then find no active window and are not matched against shortcuts.
is_active() {
  proto_lines "$1" '' | awk '
    / ev wl_keyboard@[0-9]+\.enter\(/ { focused = 1; sync = ""; active = 0; next }
    / ev wl_keyboard@[0-9]+\.leave\(/ { focused = 0; active = 0; next }
    focused && sync == "" && / rq wl_display@1\.sync\(new id wl_callback@/ {
      sync = $0; sub(/.*new id wl_callback@/, "", sync); sub(/\).*/, "", sync); next }
    focused && sync != "" && index($0, " ev wl_callback@" sync ".done(") { active = 1 }
    END { exit !active }'
}

# Waits until CLIENT holds the keyboard focus and its window is active: the
# compositor gives the focus to a new window, and back to the window below when
# a window closes (wl-copy's and wl-paste's windows included).
wait_keyboard_focus() {
  wait_for 30 "the keyboard focus on $2" is_active "$1"
}

# Waits until CLIENT has sent or received more than COUNT messages matching
# PATTERN; WHAT names the awaited event in the failure message.
wait_proto() {
  local client="$1" count="$2" pattern="$3" what="$4"
  wait_for 30 "$what" proto_more_than "$client" "$count" "$pattern"
}

proto_more_than() {
  [ "$(proto_count "$1" "$3")" -gt "$2" ]
}
