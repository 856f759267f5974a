# SPDX-License-Identifier: GPL-2.0-or-later
# Fades as the X server sees them under openbox and xcompmgr: every step of
# the about box's and the result log's fade-in and fade-out reaches the server
# as it is taken, the fade-in ends fully opaque and the fade-out ends hidden.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
: "${TONSA_TESTS:?}" "${DESKTOP_WATCH:?}" "${TONSA_CORPUS_DIR:?}"
work="$(mktemp -d)"
trap 'kill "${watcher:-}" 2>/dev/null; rm -rf "$work"' EXIT

fade_in="0 10 20 30 40 50 60 70 80 90 100 110 120 130 140 150 160 170 180 190 200 210 220 230 240 250 255"
fade_out="235 215 195 175 155 135 115 95 75 55 35 15 0"

# Watches while COMMAND runs and prints what the server saw of the first window
# that came up at opacity 0, the fading dialog: its opacity values in order
# (repeats folded), "hidden" once it is unmapped, and after a "|" the number of
# opacity changes the server announced for it.
watch_fade() {
  local log="$work/watch.log"
  "$DESKTOP_WATCH" opacity 60 >"$log" &
  watcher=$!
  wait_for 30 "the watcher to start" grep -q '^ready' "$log"
  run_bounded 60 "$@" || fail "'$*' failed"
  # The dialog was hidden before the program ended; the watcher may still be
  # reading the server's events about it.
  wait_for 20 "the watcher to see the fading dialog hidden" dialog_hidden "$log"
  kill "$watcher"
  wait "$watcher" 2>/dev/null
  local dialog
  dialog="$(fading_dialog "$log")"
  awk -v w="$dialog" 'BEGIN { last = "start" }
                      $2 == w && $3 == "opacity" && $4 != "none" { changes++; if ($4 != last) printf "%s ", $4; last = $4 }
                      $2 == w && $3 == "unmapped" { printf "hidden" }
                      END { printf "|%d\n", changes }' "$log"
  # Every step is delivered as it is taken: the fade-in's ticks arrive spread
  # over time, not in one burst when something else wakes the program. On a
  # loaded machine the watcher may read a later value than the one announced,
  # so the span is measured between the first and the last fade-in value read
  # (at least 6 ms a tick of 10, against the nominal 10 ms).
  awk -v w="$dialog" '$2 != w || $3 != "opacity" { next }
                      $4 == "255" { done = 1 }
                      !done && $4 > 0 && $4 < 255 { if (!a) { a = $1; va = $4 } b = $1; vb = $4 }
                      END { need = (vb - va) / 10 * 6
                            if (!a || b - a < need) { print "fade-in " va ".." vb " arrived within " b - a " ms" > "/dev/stderr"; exit 1 } }' "$log" ||
    fail "fade-in steps arrived in a burst"
}

# The window that came up at opacity 0: the fading dialog.
fading_dialog() {
  awk '$3 == "opacity" && $4 == "0" { print $2; exit }' "$1"
}

dialog_hidden() {
  local dialog
  dialog="$(fading_dialog "$1")"
  [ -n "$dialog" ] && grep -q "^[0-9]* $dialog unmapped" "$1"
}

# The watcher reads a window's value when it handles each change's event, so on
# a loaded machine two quick changes can both read as the later value. Each
# change still raises its own event: the values read must come in the fade's
# order, and the server must have announced at least one change per step.
expect_fade() {
  local what="$1" seen="$2" values changes
  values="${seen%|*}"
  changes="${seen##*|}"
  local steps
  steps="$(echo "$fade_in $fade_out" | wc -w)"
  if [ "$values" = "$fade_in $fade_out hidden" ] ||
    { [ "$changes" -ge "$steps" ] &&
      awk -v want="$fade_in $fade_out hidden" -v got="$values" 'BEGIN {
        n = split(want, w, " "); m = split(got, g, " "); j = 1
        for (i = 1; i <= m; i++) { while (j <= n && w[j] != g[i]) j++; if (j > n) exit 1; j++ }
        exit !(g[1] == "0" && g[m] == "hidden" && g[m - 1] == "0" && index(" " got " ", " 255 "))
      }'; }; then
    echo "ok: $what = $values ($changes changes)"
  else
    fail "$what: got '$values' with $changes changes, want '$fade_in $fade_out hidden' with at least $steps changes"
  fi
}

seen="$(watch_fade "$TONSA_TESTS/desktop_probe" about)" || exit 1
expect_fade "about box opacity as the server saw it" "$seen"

cp "$TONSA_CORPUS_DIR/bmpsuite/g/rgb24.bmp" "$work/one.bmp" 2>/dev/null ||
  cp "$(find "$TONSA_CORPUS_DIR" -name '*.bmp' | head -1)" "$work/one.bmp"
chmod u+w "$work/one.bmp" # the corpus is read-only, and a batch run writes the file
seen="$(watch_fade "$TONSA_TESTS/desktop_probe" batch "$work/one.bmp")" || exit 1
expect_fade "result log opacity as the server saw it" "$seen"
