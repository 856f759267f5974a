# SPDX-License-Identifier: GPL-2.0-or-later
# What the screenshot scripts share; source it, do not run it. A bare Xvfb of
# our own (never someone else's display: the session library's rule), the
# program under it, and on exit exactly those processes stopped.

# shellcheck source=desktop-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/desktop-session.sh"

# Starts Xvfb on DISPLAY-NAME (":95"), exports DISPLAY and stops the session
# on exit. Gives up with exit 125 when the display is taken or does not start.
screenshot_display() {
  start_xvfb "$1" 1280x900 || exit 125
  trap stop_session EXIT
  export DISPLAY="$1"
}

# Starts PROGRAM [ARGS...] in the background as part of the session; sets
# program_pid.
screenshot_program() {
  "$@" &
  program_pid=$!
  session_pids+=("$program_pid")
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
