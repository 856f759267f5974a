#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The manual page's recipe for spreading a very long list over several
# machines with GNU parallel, run on this machine alone with two jobs ("2/:"
# is two job slots on the local machine): 300 files in two folders, names
# with spaces, then the same files again with NUL-separated names (one holds a
# line feed). Every file must be processed exactly once in each pass and the
# run must end with status 0.
#   parallel_test.sh TONSA
set -euo pipefail
tonsa="$1"
# shellcheck source=../support/testlib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/testlib.sh"
export HOME="$work" # parallel keeps its notes under $HOME

# A 24-bit BMP of 3 x 2 pixels, byte by byte.
printf 'BM\x4e\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x03\x00\x00\x00\x02\x00\x00\x00' >"$work/original.bmp"
printf '\x01\x00\x18\x00\x00\x00\x00\x00\x18\x00\x00\x00\x13\x0b\x00\x00\x13\x0b\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' >>"$work/original.bmp"
printf '\x10\x20\x30\x40\x50\x60\x70\x80\x90\x00\x00\x00\xa0\xb0\xc0\xd0\xe0\xf0\x01\x02\x03\x00\x00\x00' >>"$work/original.bmp"
cp "$work/original.bmp" "$work/inverted.bmp"
"$tonsa" invert --yes -q "$work/inverted.bmp" || stop "inverting the reference"
cmp -s "$work/original.bmp" "$work/inverted.bmp" && stop "the reference did not change"

mkdir -p "$work/pictures/a" "$work/pictures/b c"
names=()
for i in $(seq -w 1 300); do
  folder="a"
  ((10#$i % 2)) && folder="b c"
  names+=("$work/pictures/$folder/picture $i.bmp")
  cp "$work/original.bmp" "${names[-1]}"
done

# Every file, by name, holds the expected content: a file processed twice or
# not at all holds the other one.
check_all() {
  local expected="$1" name
  for name in "${names[@]}"; do
    cmp -s "$expected" "$name" || stop "$2: $(printf '%q' "$name") is not $(basename "$expected")"
  done
}

# One name a line.
printf '%s\n' "${names[@]}" >"$work/list.txt"
parallel --pipe -N 37 --sshlogin 2/: \
  "$tonsa" invert --yes -q --files-from - <"$work/list.txt" >"$work/log1" 2>"$work/err1" ||
  { cat "$work/err1"; stop "the run over a list of lines failed"; }
check_all "$work/inverted.bmp" "lines"

# NUL-separated names, where any name can be given; every file goes back.
names+=("$work/pictures/a/line"$'\n'"feed.bmp")
cp "$work/inverted.bmp" "${names[-1]}"
printf '%s\0' "${names[@]}" >"$work/list0"
parallel --pipe --recend '\0' -N 37 --sshlogin 2/: \
  "$tonsa" invert --yes -q -0 --files-from - <"$work/list0" >"$work/log2" 2>"$work/err2" ||
  { cat "$work/err2"; stop "the run over a NUL-separated list failed"; }
check_all "$work/original.bmp" "NUL"
echo "PASS: 300 and 301 files, each processed once"
