#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 14 and runs the chosen ones one after
# another, each for the given seconds, seeded from the shared corpus and our
# own regression files.
#   scripts/fuzz.sh [seconds] [bmp|wmf|emf|png ...]   (default 60 seconds, all four)
# Crashes land in build-fuzz/artifacts/<target>/; grown corpora in
# build-fuzz/corpus/<target>/. The time-out is generous because it is
# wall-clock time on a shared machine.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(bmp wmf emf png)
build=build-fuzz
corpus_dir=${TONSA_CORPUS_DIR:-../shared/corpus}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DTONSA_BUILD_FUZZERS=ON -DTONSA_BUILD_GUI=OFF -DTONSA_BUILD_TESTS=OFF -DTONSA_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/%/_fuzzer}"

seed_files() {
  case "$1" in
  bmp) printf '%s\n' "$corpus_dir"/bmpsuite/{g,q,b}/*.bmp tests/graphics/fixtures/*.bmp ;;
  wmf) printf '%s\n' "$corpus_dir"/wmf/*.wmf tests/metafile/fixtures/*.wmf ;;
  emf) printf '%s\n' "$corpus_dir"/emf/{good,corrupted}/*.emf tests/metafile/fixtures/*.emf ;;
  png) find "$corpus_dir/png" -name '*.png' -size -64k ;;
  *) echo "unknown fuzz target: $1" >&2; exit 2 ;;
  esac
}

for target in "${targets[@]}"; do
  seeds=$build/seeds/$target
  mkdir -p "$build/corpus/$target" "$seeds" "$build/artifacts/$target"
  while read -r f; do
    [ -f "$f" ] && cp -f "$f" "$seeds/$(basename "$(dirname "$f")")-$(basename "$f")"
  done < <(seed_files "$target")
  "$build/bin/${target}_fuzzer" "$build/corpus/$target" "$seeds" \
    -max_total_time="$seconds" -timeout=120 -rss_limit_mb=2048 -max_len=131072 \
    -artifact_prefix="$build/artifacts/$target/" -print_final_stats=1
done
