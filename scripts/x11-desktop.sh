#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs COMMAND inside an X11 desktop session like the ones people use: Xvfb with
# the openbox window manager and the xcompmgr compositor, or with XFCE's xfwm4
# and its own compositor. The session is stopped when COMMAND ends; its exit
# status is COMMAND's. TONSA_SESSION names the session for the test.
#   scripts/x11-desktop.sh [--display :N] [--wm openbox|xfwm4] COMMAND [ARGS...]
# The display defaults to :90 + a number derived from the process id, so
# parallel runs do not meet. Exits 125 with a message when the session cannot
# start. Environment: DESKTOP_WATCH, the desktop_watch tool (checks that the
# compositor holds its selection; optional).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
display=":$((90 + $$ % 100))"
if [ "${1:-}" = "--display" ]; then
  display="$2"
  shift 2
fi
wm=openbox
if [ "${1:-}" = "--wm" ]; then
  wm="$2"
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [--display :N] [--wm openbox|xfwm4] COMMAND [ARGS...]" >&2; exit 2; }

# shellcheck source=lib/desktop-session.sh
source "$root/scripts/lib/desktop-session.sh"
cleanup() {
  stop_session
  rm -rf "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT
# A desktop session gives its programs a private runtime folder.
XDG_RUNTIME_DIR="$(mktemp -d)"
chmod 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
start_x11_desktop "$display" "$wm" || exit 125
export TONSA_SESSION="$wm"
status=0
"$@" || status=$?
exit "$status"
