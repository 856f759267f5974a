# SPDX-License-Identifier: GPL-2.0-or-later
# Shared by the desktop tests; source it. Reads windows from outside the
# programs through the X server, and fails loudly (never waits forever).

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Prints the id of a visible window of process PID whose title is exactly
# TITLE, waiting up to 15 s for one to appear; fails (status 1) otherwise.
window_titled() {
  local pid="$1" title="$2" id
  for _ in $(seq 75); do
    # (--onlyvisible would drop the --pid filter.)
    for id in $(xdotool search --pid "$pid" 2>/dev/null); do
      if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$title" ] &&
        xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable'; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.2
  done
  return 1
}

# "x y width height" of the client area, in root coordinates.
client_geometry() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^  Width:/ { w = $NF } /^  Height:/ { h = $NF }
    END { print x, y, w, h }'
}

# "left right top bottom" of the frame the window manager put around the window.
frame_extents() {
  xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ','
}

# "x y width height" of the outer frame, title bar and borders included. Waits
# until the window manager has published the frame and the geometry has settled.
outer_geometry() {
  local id="$1" extents geometry previous=""
  for _ in $(seq 50); do
    extents="$(frame_extents "$id")"
    if [ -n "$extents" ]; then
      geometry="$(client_geometry "$id")"
      [ "$geometry" = "$previous" ] && break
      previous="$geometry"
    fi
    sleep 0.1
  done
  [ -n "$extents" ] || fail "window $id never got _NET_FRAME_EXTENTS"
  # shellcheck disable=SC2086
  set -- $(client_geometry "$id") $extents
  echo "$(($1 - $5)) $(($2 - $7)) $(($3 + $5 + $6)) $(($4 + $7 + $8))"
}

# The window manager's allowed actions, one short name a line (CLOSE, MINIMIZE...).
allowed_actions() {
  xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | sed -n 's/.*= //p' | tr ',' '\n' |
    sed -n 's/.*_NET_WM_ACTION_\([A-Z_]*\).*/\1/p'
}

# The five values of _MOTIF_WM_HINTS: flags functions decorations input status.
motif_hints() {
  xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | tr -d ','
}

has_action() {
  allowed_actions "$1" | grep -qx "$2"
}

expect_equal() {
  local what="$1" got="$2" want="$3"
  [ "$got" = "$want" ] || fail "$what: got '$got', want '$want'"
  echo "ok: $what = $want"
}

# Waits up to SECONDS for process PID (a child of this shell) to end.
wait_bounded() {
  local seconds="$1" pid="$2"
  for _ in $(seq $((seconds * 10))); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; return; }
    sleep 0.1
  done
  kill "$pid" 2>/dev/null
  fail "process $pid did not end within $seconds s"
}

# Waits up to SECONDS for COMMAND... to succeed, looking every 0.1 s; fails
# naming WHAT when it never does.
wait_for() {
  local seconds="$1" what="$2"
  shift 2
  for _ in $(seq $((seconds * 10))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "waited $seconds s for $what"
}

# Runs COMMAND... with a time limit of SECONDS; fails when it runs over.
run_bounded() {
  local seconds="$1"
  shift
  timeout --kill-after=5 "$seconds" "$@"
  local status=$?
  [ "$status" -ne 124 ] || fail "'$*' did not end within $seconds s"
  return "$status"
}

# The window's _NET_WM_STATE atoms, one short name a line (MAXIMIZED_VERT...).
window_states() {
  xprop -id "$1" _NET_WM_STATE | sed -n 's/.*= //p' | tr ',' '\n' | sed -n 's/.*_NET_WM_STATE_\([A-Z_]*\).*/\1/p'
}

has_state() {
  window_states "$1" | grep -qx "$2"
}

lacks_state() {
  ! has_state "$1" "$2"
}

# "x y width height" of the window manager's work area.
work_area() {
  xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | tr -d ',' | cut -d' ' -f1-4
}

# True when the window is maximised both ways and its frame fills the work area.
is_maximised() {
  has_state "$1" MAXIMIZED_VERT && has_state "$1" MAXIMIZED_HORZ &&
    [ "$(outer_geometry_now "$1")" = "$(work_area)" ]
}

# The outer frame as it is now (outer_geometry waits for it to settle).
outer_geometry_now() {
  # shellcheck disable=SC2046
  set -- $(client_geometry "$1") $(frame_extents "$1")
  [ $# -eq 8 ] || return 1
  echo "$(($1 - $5)) $(($2 - $7)) $(($3 + $5 + $6)) $(($4 + $7 + $8))"
}

frame_is() {
  [ "$(outer_geometry_now "$1")" = "$2" ]
}

# Returns once program PID has handled every event sent to it before the call:
# a key typed into its window MAIN (Alt+F) opens a menu, which comes after
# whatever the events before it made the program do; Escape closes it again.
program_caught_up() {
  local pid="$1" main="$2" before
  xdotool windowactivate --sync "$main" 2>/dev/null
  before="$(visible_windows_of "$pid")"
  xdotool key --window "$main" --clearmodifiers alt+f 2>/dev/null || xdotool key alt+f
  wait_for 20 "a menu of process $pid" more_visible_windows "$pid" "$before"
  xdotool key Escape
  wait_for 20 "the menu of process $pid to close" visible_windows_are "$pid" "$before"
}

visible_windows_of() {
  local count=0 id
  for id in $(xdotool search --pid "$1" 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && count=$((count + 1))
  done
  echo "$count"
}

more_visible_windows() {
  [ "$(visible_windows_of "$1")" -gt "$2" ]
}

visible_windows_are() {
  [ "$(visible_windows_of "$1")" -eq "$2" ]
}

# Returns once the window manager has handled every request made before the
# call: it handles them in order, so a state change asked for now and seen
# done comes after them.
window_manager_caught_up() {
  "$DESKTOP_WATCH" state "$1" add _NET_WM_STATE_ABOVE
  wait_for 20 "the window manager to keep $1 above" has_state "$1" ABOVE
  "$DESKTOP_WATCH" state "$1" remove _NET_WM_STATE_ABOVE
  wait_for 20 "the window manager to let $1 go" lacks_state "$1" ABOVE
}

# The strongly green pixels in the picture FILE (green > 70 %, red and blue
# < 30 %). The test picture, bmpsuite's rgb24.bmp, has 190; neither the desktops
# nor the programs' own windows have any. Each condition is a thresholded
# channel, all three together their minimum (a per-pixel -fx takes seconds).
green_pixels() {
  convert "$1" -alpha off \
    \( -clone 0 -channel G -separate +channel -threshold 70% \) \
    \( -clone 0 -channel R -separate +channel -negate -threshold 70% \) \
    \( -clone 0 -channel B -separate +channel -negate -threshold 70% \) \
    -delete 0 -evaluate-sequence min -format '%[fx:round(mean*w*h)]' info:
}
