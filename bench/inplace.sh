#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Times, side by side in one run, rewriting a 6000 x 4000 BMP in place with
# `tonsa invert --yes` (24-bit and its 8-bit palette version) against
#   - the durable replace of the same file: dd ... conv=fsync to a temporary
#     file, mv -f over the file, sync -f. The least any durable in-place
#     rewrite does: write, flush, rename, free the old file's blocks (which
#     waits for the device where the file system discards them), flush;
#   - a durable copy of the same file to a fresh name (dd ... conv=fsync: it
#     frees nothing, so it is below what an in-place rewrite can reach), and
#   - ImageMagick's and GraphicsMagick's `mogrify -negate`.
# Every run starts from a fresh copy of the input, flushed to disk first.
#
#   bench/inplace.sh [RUNS]        (default 10 runs per command)
# Environment: BUILD_DIR (default build-bench), WORK_DIR (default a temporary folder).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-10}"
build="${BUILD_DIR:-$root/build-bench}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTONSA_BUILD_GUI=OFF \
  -DTONSA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target tonsa make_bench_bitmaps >/dev/null
tonsa="$build/bin/tonsa"

work="${WORK_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/tonsa-inplace.XXXXXX")}"
mkdir -p "$work"
[ -n "${WORK_DIR:-}" ] || trap 'rm -rf "$work"' EXIT
"$build/bin/make_bench_bitmaps" 6000 4000 "$work/source24.bmp" "$work/source8.bmp"

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the runs"
"$tonsa" info "$work/source24.bmp" "$work/source8.bmp"

for depth in 24 8; do
  source="$work/source$depth.bmp"
  target="$work/target.bmp"
  prepare="cp '$source' '$target' && rm -f '$work/copy.bmp' '$work/replace.tmp' && sync"
  commands=(
    "tonsa invert --yes" "'$tonsa' invert --yes '$target' >/dev/null"
    "durable replace" "dd if='$target' of='$work/replace.tmp' bs=4M conv=fsync status=none && mv -f '$work/replace.tmp' '$target' && sync -f '$target'"
    "dd conv=fsync" "dd if='$target' of='$work/copy.bmp' bs=4M conv=fsync status=none"
    "ImageMagick mogrify -negate" "mogrify -negate '$target'"
    "GraphicsMagick mogrify -negate" "gm mogrify -negate '$target'"
  )
  echo
  echo "== $depth-bit, $(stat -c %s "$source") bytes =="
  if command -v hyperfine >/dev/null; then
    args=()
    for ((i = 0; i < ${#commands[@]}; i += 2)); do
      args+=(-n "${commands[i]}" "${commands[i + 1]}")
    done
    hyperfine --style basic --runs "$runs" --prepare "$prepare" --export-json "$work/times$depth.json" "${args[@]}"
  else
    # Without hyperfine: the same runs timed by the shell.
    python3 - "$runs" "$prepare" "$work/times$depth.json" "${commands[@]}" <<'PY'
import json, statistics, subprocess, sys, time
runs, prepare, out, pairs = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4:]
results = []
for name, command in zip(pairs[0::2], pairs[1::2]):
    times = []
    for _ in range(runs):
        subprocess.run(prepare, shell=True, check=True)
        start = time.perf_counter()
        subprocess.run(command, shell=True, check=True)
        times.append(time.perf_counter() - start)
    results.append({"command": name, "mean": sum(times) / len(times), "median": statistics.median(times),
                    "min": min(times), "times": times})
    print(f"{name}: mean {results[-1]['mean']*1000:.1f} ms, min {results[-1]['min']*1000:.1f} ms")
json.dump({"results": results}, open(out, "w"))
PY
  fi
  python3 - "$work/times$depth.json" "$depth" <<'PY'
import json, sys
data = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
depth = int(sys.argv[2])
tonsa = data["tonsa invert --yes"]["mean"]
dd = data["dd conv=fsync"]["mean"]
need = 15 if depth == 24 else 20
replace = data["durable replace"]
# The targets hold over repeated runs of this script: <= 1.15 in each, <= 1.05 at their median.
print(f"in place / durable replace: {data['tonsa invert --yes']['median'] / replace['median']:.2f}x at the medians "
      f"(target <= 1.15, and <= 1.05 at the median of repeated runs)")
print(f"in place / durable copy: {tonsa / dd:.2f}x (target <= 1.3)")
for name in ("ImageMagick mogrify -negate", "GraphicsMagick mogrify -negate"):
    print(f"{name} / in place: {data[name]['mean'] / tonsa:.1f}x (target >= {need})")
PY
done
echo
echo "load average after the runs: $(cut -d' ' -f1-3 /proc/loadavg)"
