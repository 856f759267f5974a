# SPDX-License-Identifier: GPL-2.0-or-later
# shellcheck shell=bash disable=SC2034 # status is read by the scripts that source this
# Sourced by the shell tests, after `set -euo pipefail`:
#   $work         a fresh folder of the test's own, removed when the script
#                 ends, however it ends;
#   fail TEXT     reports a failure and lets the test go on (it ends with
#                 `exit "$status"`, which fail set to 1);
#   stop TEXT     reports a failure and ends the test at once;
#   install_into PREFIX BUILD [COMPONENT]
#                 `cmake --install` of the build folder into PREFIX; stops the
#                 test, showing cmake's output, when that fails.
work="$(mktemp -d "${TMPDIR:-/tmp}/tonsa-test-XXXXXX")"
trap 'rm -rf "$work"' EXIT
status=0

fail() {
  echo "FAIL: $*"
  status=1
}

stop() {
  echo "FAIL: $*"
  exit 1
}

install_into() {
  local prefix="$1" build="$2" component="${3:-}"
  local log="$work/install.log"
  cmake --install "$build" ${component:+--component "$component"} --prefix "$prefix" >"$log" 2>&1 ||
    { echo "FAIL: cmake --install"; cat "$log"; exit 1; }
}
