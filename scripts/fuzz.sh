#!/usr/bin/env bash
# Builds the BMP reader's libFuzzer target with clang 14 and runs it, seeded
# from the BMP Suite and our own regression files, for the given seconds.
#   scripts/fuzz.sh [seconds]   (default 60)
# Crashes land in build-fuzz/artifacts/; the grown corpus in build-fuzz/corpus/.
# The time-out is generous because it is wall-clock time on a shared machine.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build-fuzz

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DTONSA_BUILD_FUZZERS=ON -DTONSA_BUILD_GUI=OFF -DTONSA_BUILD_TESTS=OFF -DTONSA_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target bmp_fuzzer

mkdir -p "$build/corpus" "$build/seeds" "$build/artifacts"
corpus_dir=${TONSA_CORPUS_DIR:-../shared/corpus}
for f in "$corpus_dir"/bmpsuite/{g,q,b}/*.bmp tests/graphics/fixtures/*.bmp; do
  [ -f "$f" ] && cp -f "$f" "$build/seeds/$(basename "$(dirname "$f")")-$(basename "$f")"
done

"$build/bin/bmp_fuzzer" "$build/corpus" "$build/seeds" \
  -max_total_time="$seconds" -timeout=120 -rss_limit_mb=2048 -max_len=131072 \
  -artifact_prefix="$build/artifacts/" -print_final_stats=1
