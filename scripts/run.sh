#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs what is needed, builds, and starts a program:
#   scripts/run.sh                 TonsaXP
#   scripts/run.sh TonsaXP FILE    TonsaXP opening FILE
#   scripts/run.sh Mirel
#   scripts/run.sh tonsa ARGS...   the command-line tool
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
program="${1:-TonsaXP}"
[ $# -gt 0 ] && shift
exec "$root/build/bin/$program" "$@"
