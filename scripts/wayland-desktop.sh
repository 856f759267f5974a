#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs COMMAND inside a headless Wayland session (weston with software
# rendering, GNOME's mutter or KDE's kwin_wayland) with QT_QPA_PLATFORM=wayland, WAYLAND_DISPLAY
# and a private XDG_RUNTIME_DIR set. The session is stopped when COMMAND ends;
# its exit status is COMMAND's. Exits 125 with a message when the session
# cannot start. TONSA_SESSION names the compositor for the test.
#   scripts/wayland-desktop.sh [--socket NAME] [--seat] [--compositor weston|mutter|kwin] COMMAND [ARGS...]
# --seat (weston): weston runs nested in a private Xvfb instead of headless, so
# that it has a keyboard and a clipboard (the headless backend has neither);
# WESTON_X_DISPLAY names that Xvfb, where xdotool can type.
# mutter runs headless on a 1280x900 virtual monitor with a session bus of its
# own (DBUS_SESSION_BUS_ADDRESS), where its remote-desktop interface takes keys;
# kwin_wayland likewise, on a 1280x900 virtual output, its shortcuts run there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
socket="tonsa-wayland-$$"
if [ "${1:-}" = "--socket" ]; then
  socket="$2"
  shift 2
fi
backend=headless
if [ "${1:-}" = "--seat" ]; then
  backend=x11
  shift
fi
compositor=weston
if [ "${1:-}" = "--compositor" ]; then
  compositor="$2"
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [--socket NAME] [--seat] [--compositor weston|mutter|kwin] COMMAND [ARGS...]" >&2; exit 2; }

# shellcheck source=lib/desktop-session.sh
source "$root/scripts/lib/desktop-session.sh"
trap stop_session EXIT
case "$compositor" in
weston) start_wayland_desktop "$socket" "$backend" || exit 125 ;;
mutter) start_mutter_desktop "$socket" || exit 125 ;;
kwin) start_kwin_desktop "$socket" || exit 125 ;;
*) echo "$0: unknown compositor $compositor" >&2; exit 2 ;;
esac
export TONSA_SESSION="$compositor"
# No X server may be used by mistake.
unset DISPLAY
export QT_QPA_PLATFORM=wayland
status=0
"$@" || status=$?
exit "$status"
