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

# Makes a private runtime folder for a compositor (its socket and log), removed
# with the session, and exports it as XDG_RUNTIME_DIR with WAYLAND_DISPLAY=SOCKET.
private_runtime() {
  XDG_RUNTIME_DIR="$(mktemp -d)"
  chmod 700 "$XDG_RUNTIME_DIR"
  session_dirs+=("$XDG_RUNTIME_DIR")
  export XDG_RUNTIME_DIR WAYLAND_DISPLAY="$1"
}

# Waits up to 30 s until READY [ARGS...] holds, then checks that the compositor
# NAME (process PID) still runs; otherwise reports it with the end of its LOG.
await_compositor() {
  local name="$1" pid="$2" log="$3"
  shift 3
  wait_until 30 "$@" && kill -0 "$pid" 2>/dev/null && return 0
  session_fail "$name did not start (log: $log)"
  tail -20 "$log" >&2 || true
  return 1
}

# Starts weston with software rendering and a private runtime folder, and
# exports WAYLAND_DISPLAY and XDG_RUNTIME_DIR for the programs run after it.
# BACKEND "headless" has no input devices, so no seat and no clipboard at all;
# "x11" runs weston in a window of a private bare Xvfb (exported as
# WESTON_X_DISPLAY), whose keyboard and pointer give it a seat: keys sent there
# with xdotool reach the focused Wayland client, and the clipboard works.
start_wayland_desktop() {
  local socket="$1" backend="${2:-headless}"
  private_runtime "$socket"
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
  await_compositor weston $! "$XDG_RUNTIME_DIR/weston.log" test -S "$XDG_RUNTIME_DIR/$socket" || return 1
  if [ "$backend" = x11 ]; then
    focus_weston_window || return 1
  fi
}

# True once a name is owned on the session bus.
bus_name_owned() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner "$1" | grep -q true
}

# Starts GNOME's compositor, mutter, headless with one virtual monitor of SIZE
# (WxH) and no X server, on a session bus of its own (what dbus-run-session
# gives, but stopped with the session), and exports WAYLAND_DISPLAY,
# XDG_RUNTIME_DIR and DBUS_SESSION_BUS_ADDRESS: the tests reach mutter's
# remote-desktop interface there, which is how keys reach a headless mutter.
# Its settings come from a private key file, so the user's own never apply;
# it binds super+f to toggle-fullscreen (mutter binds no key to it by default).
start_mutter_desktop() {
  local socket="$1" size="${2:-1280x900}"
  private_runtime "$socket"
  local config_home="$XDG_RUNTIME_DIR/config"
  mkdir -p "$config_home/glib-2.0/settings"
  cat >"$config_home/glib-2.0/settings/keyfile" <<'SETTINGS'
[org/gnome/desktop/wm/keybindings]
toggle-fullscreen=['<Super>f']
SETTINGS
  start_private_bus || return 1
  export DBUS_SESSION_BUS_ADDRESS="$private_bus"
  XDG_CONFIG_HOME="$config_home" XDG_DATA_HOME="$XDG_RUNTIME_DIR/data" XDG_CACHE_HOME="$XDG_RUNTIME_DIR/cache" \
    GSETTINGS_BACKEND=keyfile mutter --headless --wayland --no-x11 --virtual-monitor "$size" \
    --wayland-display="$socket" >"$XDG_RUNTIME_DIR/mutter.log" 2>&1 &
  local mutter=$!
  session_pids+=("$mutter")
  await_compositor mutter "$mutter" "$XDG_RUNTIME_DIR/mutter.log" mutter_started "$socket" "$mutter"
}

# True once mutter takes Wayland clients and keys (its socket and its
# remote-desktop service), and also once its process PID has ended.
mutter_started() {
  { test -S "$XDG_RUNTIME_DIR/$1" && bus_name_owned org.gnome.Mutter.RemoteDesktop; } || ! kill -0 "$2"
}

# Starts KDE's compositor, kwin_wayland, on a virtual output of SIZE (WxH) with
# no X server and no lock screen, on a session bus of its own, and exports
# WAYLAND_DISPLAY, XDG_RUNTIME_DIR and DBUS_SESSION_BUS_ADDRESS (its global
# shortcuts are run through its service there). The installed binary carries a
# file capability (cap_sys_resource) that containers may refuse to exec
# ("Operation not permitted"); a copy, which has none, runs the same code.
start_kwin_desktop() {
  local socket="$1" size="${2:-1280x900}"
  private_runtime "$socket"
  local kwin="$XDG_RUNTIME_DIR/kwin_wayland"
  cp "$(command -v kwin_wayland)" "$kwin" || {
    session_fail "kwin_wayland is not installed"
    return 1
  }
  start_private_bus || return 1
  export DBUS_SESSION_BUS_ADDRESS="$private_bus"
  XDG_CONFIG_HOME="$XDG_RUNTIME_DIR/config" XDG_DATA_HOME="$XDG_RUNTIME_DIR/data" XDG_CACHE_HOME="$XDG_RUNTIME_DIR/cache" \
    "$kwin" --virtual --width "${size%x*}" --height "${size#*x}" --socket "$socket" --no-lockscreen \
    >"$XDG_RUNTIME_DIR/kwin.log" 2>&1 &
  local pid=$!
  session_pids+=("$pid")
  await_compositor kwin_wayland "$pid" "$XDG_RUNTIME_DIR/kwin.log" kwin_started "$socket" "$pid"
}

# True once KWin takes Wayland clients and runs shortcuts (its socket and its
# global-shortcut service), and also once its process PID has ended.
kwin_started() {
  { test -S "$XDG_RUNTIME_DIR/$1" && bus_name_owned org.kde.kglobalaccel; } || ! kill -0 "$2"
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
