#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Load-independent figures for comparing two builds on a shared machine:
#   - the row kernels' CPU time (process_row_bench, median of repetitions),
#   - instructions executed (callgrind) and CPU time (user + system, median)
#     of `tonsa` rewriting a 6000 x 4000 picture in place: 24-bit BMP, its
#     8-bit palette version, and an RGB PNG.
# Wall time is left out on purpose: on a loaded machine it is mostly waiting.
#
#   bench/cpu_counts.sh [BUILD_DIR] [RUNS]   (default build-bench, 5 runs)
# BUILD_DIR must hold a Release build with bin/tonsa, bin/make_bench_bitmaps and
# bin/process_row_bench (this script builds them when BUILD_DIR is this tree's
# build-bench). Needs valgrind and ImageMagick's convert.
# Environment: WORK_DIR (default a temporary folder), CALLGRIND=0 to skip the
# instruction counts (they take a few minutes).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-bench}"
runs="${2:-5}"

if [ "$build" = "$root/build-bench" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTONSA_BUILD_GUI=OFF \
    -DTONSA_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j 2 --target tonsa make_bench_bitmaps process_row_bench >/dev/null
fi
tonsa="$build/bin/tonsa"

work="${WORK_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/tonsa-counts.XXXXXX")}"
mkdir -p "$work"
[ -n "${WORK_DIR:-}" ] || trap 'rm -rf "$work"' EXIT
[ -f "$work/source24.bmp" ] || "$build/bin/make_bench_bitmaps" 6000 4000 "$work/source24.bmp" "$work/source8.bmp"
[ -f "$work/source.png" ] || convert "$work/source24.bmp" "PNG24:$work/source.png"

echo "build: $build"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the runs"

echo
echo "== row kernels: CPU time per call (median of $runs repetitions) =="
"$build/bin/process_row_bench" --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
  --benchmark_format=json 2>/dev/null >"$work/rows.json"
python3 - "$work/rows.json" <<'PY'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        print(f"{b['run_name']:<34} {b['cpu_time']:10.1f} {b['time_unit']}  {b.get('label', '')}")
PY

# name, input, command words
jobs=(
  "bmp24 invert" source24.bmp "invert"
  "bmp24 exchange" source24.bmp "exchange --color1 FFFFFF --color2 000000"
  "bmp8 invert" source8.bmp "invert"
  "png invert" source.png "invert"
  "png gray" source.png "gray"
)

echo
echo "== tonsa in place: CPU time (user + system, median of $runs runs) and instructions =="
for ((i = 0; i < ${#jobs[@]}; i += 3)); do
  name="${jobs[i]}"
  input="$work/${jobs[i + 1]}"
  words="${jobs[i + 2]}"
  ext="${input##*.}"
  target="$work/target.$ext"
  cpu=$(python3 - "$runs" "$input" "$target" "$tonsa" $words <<'PY'
import os, shutil, statistics, subprocess, sys
runs, source, target, tonsa, words = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:]
times = []
for _ in range(runs):
    shutil.copyfile(source, target)
    os.sync()
    before = os.times()
    subprocess.run([tonsa, *words, "--yes", "-q", "-j", "1", target], check=True, stdout=subprocess.DEVNULL)
    after = os.times()
    times.append((after.children_user - before.children_user) + (after.children_system - before.children_system))
print(f"{statistics.median(times) * 1000:.0f} ms (runs {', '.join(f'{t * 1000:.0f}' for t in times)})")
PY
)
  instructions="-"
  if [ "${CALLGRIND:-1}" != 0 ]; then
    cp "$input" "$target"
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$tonsa" $words --yes -q -j 1 "$target" \
      >/dev/null 2>"$work/callgrind.log"
    instructions=$(awk '/^summary:/ {print $2}' "$work/callgrind.out")
    rm -f "$work/callgrind.out"
  fi
  printf '%-16s CPU %s; instructions %s\n' "$name" "$cpu" "$instructions"
done
echo
echo "load average after the runs: $(cut -d' ' -f1-3 /proc/loadavg)"
