#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# `cmake --install` puts the tool, its manual page (compressed, as Debian keeps
# them) and its bash completion in place, and the manual page renders without
# warnings.
#   install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
# shellcheck source=../support/testlib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/testlib.sh"
prefix="$work/prefix"
install_into "$prefix" "$build" tonsa

for f in bin/tonsa share/man/man1/tonsa.1.gz share/bash-completion/completions/tonsa; do
  [[ -s "$prefix/$f" ]] || fail "$f not installed"
done
[[ -x "$prefix/bin/tonsa" ]] || fail "bin/tonsa not executable"
version="$("$prefix/bin/tonsa" --version)"
[[ "${version%%$'\n'*}" =~ ^tonsa\ [0-9.]+$ ]] || fail "installed tool's --version: $version"

# Every option the tool's help lists is described in the manual page.
page="$(gzip -dc "$prefix/share/man/man1/tonsa.1.gz" | groff -man -Tutf8 -ww 2>"$work/groff-warnings" |
  sed 's/.\x08//g')"
if [[ -s "$work/groff-warnings" ]]; then
  fail "the manual page has warnings:"
  cat "$work/groff-warnings"
fi
for command in info exchange invert gray invgray; do
  while read -r option; do
    grep -qe "$option" <<<"$page" || fail "$option ($command) missing from the manual page"
  done < <("$prefix/bin/tonsa" "$command" --help | grep -oE -- '--[a-z0-9-]+' | sort -u)
done
for section in "EXIT STATUS" "EXAMPLES"; do
  grep -q "$section" <<<"$page" || fail "no $section section"
done
exit "$status"
