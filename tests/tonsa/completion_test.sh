#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The bash completion offers the commands, each command's options, folders
# after --output and files elsewhere.
#   completion_test.sh COMPLETION_FILE
set -euo pipefail
completion="$1"
# shellcheck source=../support/testlib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/testlib.sh"
mkdir "$work/pictures" "$work/out dir"
touch "$work/a.bmp" "$work/-dash.bmp"
cd "$work"

# complete WORDS... : the completions for the last word (possibly empty).
complete_line() {
  bash --norc --noprofile -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    _tonsa
    printf "%s\n" "${COMPREPLY[@]}" | sort' _ "$completion" "$@"
}
expect() {
  local want="$1"; shift
  local got
  got="$(complete_line "$@" | paste -sd' ')"
  if [[ "$got" != "$want" ]]; then
    fail "tonsa ${*:2} -> [$got], want [$want]"
  fi
}

expect "--help --version exchange gray info invert invgray render" tonsa ""
expect "invert invgray" tonsa inv
expect "--fast --files-from" tonsa invert --f
expect "--color1 --color2" tonsa exchange --col
expect "" tonsa invert --col
expect "--quiet" tonsa gray --q
expect "--recursive" tonsa info --rec
expect "--pixel-memory" tonsa info --pix
expect "out dir pictures" tonsa invert -o ""
expect "--output --output-file" tonsa render --out
expect "bmp png" tonsa render -o out --format ""
expect "" tonsa render --rec
expect "a.bmp" tonsa invert --yes a
expect "-dash.bmp" tonsa invert --yes -- -d
expect "- -dash.bmp" tonsa invert --files-from -

if ((status)); then
  exit 1
fi
echo "completion: all cases pass"
