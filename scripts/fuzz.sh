#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the libFuzzer targets (TONSA_FUZZ: the engine's own libraries with the
# fuzzer's coverage and the sanitizers, clang 14) into build-fuzz/ and runs the
# chosen ones one after another, each for the given seconds, seeded from the
# shared corpus, the test fixtures and our regression corpus (fuzz/corpus/).
#
#   scripts/fuzz.sh [--ci] [SECONDS] [bmp|png|wmf|emf|tiff|gif ...]   (default 60 seconds, all six)
#
# Without --ci a target's corpus grows in build-fuzz/corpus/<target>/ from run
# to run. With --ci (scripts/test.sh) every run starts from the seeds alone,
# with a fixed random seed and a fixed number of inputs (about half a minute
# each here; SECONDS then only caps it), so that it does the same work every
# time; the script fails when a target finds anything. Crashes land in
# build-fuzz/artifacts/<target>/; each run's statistics in
# build-fuzz/logs/<target>.log. The per-input time-out is generous because it
# is wall-clock time on a shared machine.
set -euo pipefail
cd "$(dirname "$0")/.."
ci=0
if [ "${1:-}" = --ci ]; then
  ci=1
  shift
fi
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(bmp png wmf emf tiff gif)
build=build-fuzz
corpus_dir=${TONSA_CORPUS_DIR:-../shared/corpus}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DTONSA_FUZZ=ON -DTONSA_WERROR=ON \
  -DTONSA_BUILD_GUI=OFF -DTONSA_BUILD_TESTS=OFF -DTONSA_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/%/_fuzzer}"

# Seeds: real files of the target's format (small ones: the fuzzer's inputs
# are at most 128 KiB) and the inputs that once failed.
seed_files() {
  case "$1" in
  bmp) find "$corpus_dir/bmpsuite" tests/graphics/fixtures -name '*.bmp' -size -128k ;;
  png) find "$corpus_dir/png" -name '*.png' -size -64k ;;
  wmf) find "$corpus_dir/wmf" tests/metafile/fixtures -name '*.wmf' -size -128k ;;
  emf) find "$corpus_dir/emf" tests/metafile/fixtures -name '*.emf' -size -128k ;;
  # No TIFF or GIF in the shared corpus: the regression corpus holds the seeds.
  tiff | gif) true ;;
  *) echo "unknown fuzz target: $1" >&2; exit 2 ;;
  esac
}

# Inputs per target in a --ci run, seeds included.
ci_runs() {
  case "$1" in
  bmp) echo 8000 ;;
  png) echo 20000 ;;
  wmf) echo 10000 ;;
  emf) echo 1200 ;;
  tiff) echo 12000 ;;
  gif) echo 100000 ;;
  esac
}

failed=0
for target in "${targets[@]}"; do
  seeds=$build/seeds/$target
  corpus=$build/corpus/$target
  if [ "$ci" = 1 ]; then
    rm -rf "$corpus"
  fi
  rm -rf "$seeds"
  mkdir -p "$corpus" "$seeds" "$build/artifacts/$target" "$build/logs"
  while read -r f; do
    cp -f "$f" "$seeds/$(basename "$(dirname "$f")")-$(basename "$f")"
  done < <(seed_files "$target" 2>/dev/null || true)
  regressions=fuzz/corpus/$target
  [ -d "$regressions" ] || regressions=
  echo "== $target: $(find "$seeds" -type f | wc -l) seeds," \
    "$( [ -n "$regressions" ] && find "$regressions" -type f | wc -l || echo 0) regression inputs, ${seconds} s"
  if [ "$ci" = 1 ]; then
    limits=(-seed=1 -runs="$(ci_runs "$target")" -max_total_time=$((4 * seconds)))
  else
    limits=(-max_total_time="$seconds")
  fi
  # The first folder takes what the run finds; the others are read only. What
  # the libraries keep for the life of the process is no leak (tests/lsan.supp).
  if ! LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" "$build/bin/${target}_fuzzer" \
    "$corpus" "$seeds" ${regressions:+"$regressions"} "${limits[@]}" -timeout=120 -rss_limit_mb=2048 -max_len=131072 \
    -artifact_prefix="$build/artifacts/$target/" -print_final_stats=1 >"$build/logs/$target.log" 2>&1; then
    failed=1
    echo "$target: FOUND A FAULT (see $build/logs/$target.log, $build/artifacts/$target/)" >&2
    tail -n 60 "$build/logs/$target.log" >&2
  fi
  # The last block is the run's own.
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' \
    "$build/logs/$target.log" | tail -n 4 || true
done
exit "$failed"
