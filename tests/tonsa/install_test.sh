#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# `cmake --install` puts the tool, its manual page (compressed, as Debian keeps
# them) and its bash completion in place, and the manual page renders without
# warnings.
#   install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --component tonsa --prefix "$prefix" >"$prefix/install.log" 2>&1 ||
  { echo "FAIL: cmake --install"; cat "$prefix/install.log"; exit 1; }

status=0
for f in bin/tonsa share/man/man1/tonsa.1.gz share/bash-completion/completions/tonsa; do
  if [[ ! -s "$prefix/$f" ]]; then
    echo "FAIL: $f not installed"
    status=1
  fi
done
[[ -x "$prefix/bin/tonsa" ]] || { echo "FAIL: bin/tonsa not executable"; status=1; }
version="$("$prefix/bin/tonsa" --version)"
[[ "${version%%$'\n'*}" =~ ^tonsa\ [0-9.]+$ ]] || { echo "FAIL: installed tool's --version: $version"; status=1; }

# Every option the tool's help lists is described in the manual page.
page="$(gzip -dc "$prefix/share/man/man1/tonsa.1.gz" | groff -man -Tutf8 -ww 2>"$prefix/groff-warnings" |
  sed 's/.\x08//g')"
if [[ -s "$prefix/groff-warnings" ]]; then
  echo "FAIL: the manual page has warnings:"; cat "$prefix/groff-warnings"
  status=1
fi
for command in info exchange invert gray invgray; do
  while read -r option; do
    grep -qe "$option" <<<"$page" || { echo "FAIL: $option ($command) missing from the manual page"; status=1; }
  done < <("$prefix/bin/tonsa" "$command" --help | grep -oE -- '--[a-z0-9-]+' | sort -u)
done
for section in "EXIT STATUS" "EXAMPLES"; do
  grep -q "$section" <<<"$page" || { echo "FAIL: no $section section"; status=1; }
done
exit $status
