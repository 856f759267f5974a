#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Opens every EMF and WMF of the shared corpus (all subfolders), each in a
# process of its own, and prints per folder: opened, refused and why, and the
# percentiles of time and peak memory. The per-file results go to OUT.tsv; give
# the file of an earlier run as BEFORE.tsv to see what changed.
#
#   bench/metafile_corpus.sh [OUT.tsv] [BEFORE.tsv]
# Environment: BUILD_DIR (default build-bench), TONSA_CORPUS_DIR (default
# ../shared/corpus beside the checkout).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
corpus="${TONSA_CORPUS_DIR:-$root/../shared/corpus}"
out="${1:-$build/metafile_corpus.tsv}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTONSA_BUILD_GUI=OFF \
  -DTONSA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target metafile_probe >/dev/null

exec python3 "$root/bench/metafile_corpus.py" "$build/bin/metafile_probe" "$corpus" "$out" \
  ${2:+--before "$2"}
