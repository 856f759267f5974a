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
