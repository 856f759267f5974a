# SPDX-License-Identifier: GPL-2.0-or-later
# Shared by the screenshot scripts; source it, do not run it.

# Starts Xvfb on DISPLAY-NAME (":95") unless a server already answers there, and
# waits until it does. Sets started_xvfb to the new server's pid (empty when one
# was already running) so the caller's clean-up can stop only what it started.
start_virtual_display() {
  local display="$1"
  started_xvfb=""
  if ! xdpyinfo -display "$display" >/dev/null 2>&1; then
    # -noreset: a client connecting while the server resets after the probe
    # below has left would be refused.
    Xvfb "$display" -screen 0 1280x900x24 -noreset >/dev/null 2>&1 &
    started_xvfb=$!
    for _ in $(seq 50); do
      xdpyinfo -display "$display" >/dev/null 2>&1 && break
      sleep 0.1
    done
  fi
}

# Prints the id of the first visible window of process $program_pid whose
# caption matches NAME-PATTERN, waiting up to 10 s; prints nothing if none.
find_window() {
  local window=""
  for _ in $(seq 50); do
    window="$(xdotool search --onlyvisible --pid "$program_pid" --name "$1" 2>/dev/null | head -1 || true)"
    [ -n "$window" ] && break
    sleep 0.2
  done
  echo "$window"
}
