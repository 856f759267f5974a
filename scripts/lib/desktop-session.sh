# SPDX-License-Identifier: GPL-2.0-or-later
# Desktop sessions for looking at and testing windows as users see them; source
# it, do not run it. Every function gives up with a message after a bounded wait
# instead of hanging, and records the process ids it started in session_pids so
# stop_session ends exactly those.

session_pids=()
session_dirs=()

session_fail() {
  echo "desktop session: $*" >&2
  return 1
}

# Waits up to SECONDS for COMMAND... to succeed.
wait_until() {
  local seconds="$1"
  shift
  local tries=$((seconds * 10))
  for ((i = 0; i < tries; i++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Starts a bare Xvfb of SIZE (WxH) on DISPLAY-NAME and waits until it answers.
# A display already in use is refused, so a test never runs inside someone
# else's session. Sets xvfb_display.
start_xvfb() {
  local display="$1" size="$2"
  if xdpyinfo -display "$display" >/dev/null 2>&1; then
    session_fail "display $display is already in use"
    return 1
  fi
  # -noreset: by default the server resets when its last client leaves, and a
  # client connecting during that reset (the window manager, right after the
  # readiness probe below has left) is refused.
  Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
  session_pids+=($!)
  xvfb_display="$display"
  wait_until 30 xdpyinfo -display "$display" || {
    session_fail "Xvfb did not start on $display"
    return 1
  }
}

# Starts a session bus of our own; sets private_bus to its address.
start_private_bus() {
  local address
  address="$(mktemp)"
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$address" >/dev/null 2>&1 &
  session_pids+=($!)
  wait_until 30 grep -q . "$address" || {
    rm -f "$address"
    session_fail "dbus-daemon did not start"
    return 1
  }
  private_bus="$(head -1 "$address")"
  rm -f "$address"
}

# True once a window manager has announced itself on the display's root window.
window_manager_running() {
  xprop -display "$1" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# True once the window manager is running, and also once its process PID has
# ended, so that a manager that gave up is reported at once rather than waited for.
window_manager_started() {
  window_manager_running "$1" || ! kill -0 "$2"
}

# Starts Xvfb on DISPLAY-NAME (":91") with a window manager and a compositor,
# and exports DISPLAY. WM is "openbox" (openbox, and xcompmgr as compositor) or
# "xfwm4" (XFCE's window manager with its own compositor). A display already in
# use is refused, so a test never runs inside someone else's session.
start_x11_desktop() {
  local display="$1" wm="${2:-openbox}"
  start_xvfb "$display" 1280x900 || return 1
  export DISPLAY="$xvfb_display"
  display="$xvfb_display"
  # A private configuration home, so the user's own settings never apply; the
  # window manager's messages go to a log in it, shown if it fails to start.
  local config_home
  config_home="$(mktemp -d)"
  session_dirs+=("$config_home")
  local wm_log="$config_home/$wm.log"
  case "$wm" in
  openbox)
    XDG_CONFIG_HOME="$config_home" openbox --sm-disable >"$wm_log" 2>&1 &
    session_pids+=($!)
    ;;
  xfwm4)
    # xfwm4 reads its settings through xfconf on a session bus: a private
    # one, so that D-Bus does not autolaunch one per display number (which
    # the next session on that number would meet).
    start_private_bus || return 1
    DBUS_SESSION_BUS_ADDRESS="$private_bus" XDG_CONFIG_HOME="$config_home" \
      xfwm4 --compositor=on --sm-client-disable >"$wm_log" 2>&1 &
    session_pids+=($!)
    ;;
  *)
    session_fail "unknown window manager $wm"
    return 1
    ;;
  esac
  local manager=$!
  wait_until 30 window_manager_started "$display" "$manager" && window_manager_running "$display" || {
    session_fail "$wm did not start on $display: $(tail -5 "$wm_log")"
    return 1
  }
  if [ "$wm" = openbox ]; then
    # -n: plain compositing without shadows, so screenshots show the windows alone.
    xcompmgr -n >/dev/null 2>&1 &
    session_pids+=($!)
    manager=$!
  fi
  wait_until 30 compositor_running "$display" "$manager" || {
    session_fail "the compositor did not start on $display"
    return 1
  }
}

# True once the compositor holds the compositing selection of screen 0
# (_NET_WM_CM_S0). Without the watcher tool (not built yet) it settles for the
# compositor's process being alive after a moment.
compositor_running() {
  local display="$1" pid="$2"
  if [ -x "${DESKTOP_WATCH:-}" ]; then
    "$DESKTOP_WATCH" --display "$display" owner _NET_WM_CM_S0
  else
    sleep 0.5
    kill -0 "$pid"
  fi
}

# Starts weston with software rendering and a private runtime folder, and
# exports WAYLAND_DISPLAY and XDG_RUNTIME_DIR for the programs run after it.
# BACKEND "headless" has no input devices, so no seat and no clipboard at all;
# "x11" runs weston in a window of a private bare Xvfb (exported as
# WESTON_X_DISPLAY), whose keyboard and pointer give it a seat: keys sent there
# with xdotool reach the focused Wayland client, and the clipboard works.
start_wayland_desktop() {
  local socket="$1" backend="${2:-headless}"
  XDG_RUNTIME_DIR="$(mktemp -d)"
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR WAYLAND_DISPLAY="$socket"
  local options=(--backend=headless-backend.so)
  if [ "$backend" = x11 ]; then
    start_xvfb ":$((150 + $$ % 100))" 1100x760 || return 1
    local display="$xvfb_display"
    export WESTON_X_DISPLAY="$display"
    # The pointer starts off weston's window: weston learns where the pointer
    # is only when it enters the window, so one already inside when the window
    # appears would be taken to be at 0,0 (on the panel's terminal launcher).
    DISPLAY="$display" xdotool mousemove 1099 759
    options=(--backend=x11-backend.so --width=1024 --height=700)
  fi
  DISPLAY="${WESTON_X_DISPLAY:-}" weston "${options[@]}" --use-pixman --debug --socket="$socket" \
    --idle-time=0 >"$XDG_RUNTIME_DIR/weston.log" 2>&1 &
  session_pids+=($!)
  wait_until 30 test -S "$XDG_RUNTIME_DIR/$socket" || {
    session_fail "weston did not start (log: $XDG_RUNTIME_DIR/weston.log)"
    cat "$XDG_RUNTIME_DIR/weston.log" >&2 || true
    return 1
  }
  if [ "$backend" = x11 ]; then
    focus_weston_window || return 1
  fi
}

# Gives weston's window on its private X display the X keyboard focus for good,
# so that typed keys reach weston wherever the pointer is.
focus_weston_window() {
  wait_until 30 weston_window || {
    session_fail "weston's window did not appear on $WESTON_X_DISPLAY"
    return 1
  }
  DISPLAY="$WESTON_X_DISPLAY" xdotool windowfocus --sync "$(weston_window)"
}

weston_window() {
  xwininfo -display "$WESTON_X_DISPLAY" -root -children | awk '/"Weston Compositor/ { print $1; exit }' | grep .
}

# Stops what this session started, newest first.
stop_session() {
  local i
  for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
    kill "${session_pids[i]}" 2>/dev/null || true
  done
  for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
    wait "${session_pids[i]}" 2>/dev/null || true
  done
  session_pids=()
  for ((i = 0; i < ${#session_dirs[@]}; i++)); do
    rm -rf "${session_dirs[i]}"
  done
  session_dirs=()
}
