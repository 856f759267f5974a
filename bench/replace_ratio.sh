#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# tonsa's in-place rewrite against the durable replace (the least any durable
# in-place rewrite does: write a copy, flush it, rename it over the file,
# flush the folder), repeated, for one or more tonsa builds side by side:
#   - one 6000 x 4000 24-bit BMP (72 MB) and its 8-bit palette version;
#   - 300 BMPs of 640 x 480 24-bit in one folder (tonsa -r).
# Each round runs every build and the replace alternately (hyperfine, RUNS runs
# each, a fresh flushed copy before every run) and prints the ratio of each
# build's median to the replace's; the last lines give, per build and set, the
# ratios of all rounds, their median and their largest.
#
#   bench/replace_ratio.sh ROUNDS RUNS TONSA [TONSA...]
# Needs hyperfine; make_bench_bitmaps from this tree's build-bench (built here).
# Environment: WORK_DIR (default a temporary folder).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
rounds="$1" runs="$2"
shift 2
builds=("$@")
build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTONSA_BUILD_GUI=OFF \
  -DTONSA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target make_bench_bitmaps >/dev/null

work="${WORK_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/tonsa-ratio.XXXXXX")}"
mkdir -p "$work/set300/source"
[ -n "${WORK_DIR:-}" ] || trap 'rm -rf "$work"' EXIT
"$build/bin/make_bench_bitmaps" 6000 4000 "$work/source24.bmp" "$work/source8.bmp"
"$build/bin/make_bench_bitmaps" 640 480 "$work/one.bmp" "$work/one8.bmp"
for ((i = 0; i < 300; i++)); do cp "$work/one.bmp" "$work/set300/source/p$i.bmp"; done

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the runs"
results="$work/ratios.tsv"
: >"$results"
for ((round = 1; round <= rounds; round++)); do
  for set in 24 8 300; do
    if [ "$set" = 300 ]; then
      target="$work/set300/target" stage="$work/set300/stage"
      prepare="rm -rf '$target' '$stage' && cp -r '$work/set300/source' '$target' && sync"
      replace="mkdir '$stage' && cp '$target'/*.bmp '$stage'/ && sync -f '$stage' && mv -f '$stage'/*.bmp '$target'/ && sync -f '$target'"
      args=(-n replace "$replace")
      for i in "${!builds[@]}"; do args+=(-n "tonsa$i" "'${builds[i]}' invert --yes -q -r '$target'"); done
    else
      target="$work/target.bmp"
      prepare="cp '$work/source$set.bmp' '$target' && rm -f '$work/replace.tmp' && sync"
      replace="dd if='$target' of='$work/replace.tmp' bs=4M conv=fsync status=none && mv -f '$work/replace.tmp' '$target' && sync -f '$target'"
      args=(-n replace "$replace")
      for i in "${!builds[@]}"; do args+=(-n "tonsa$i" "'${builds[i]}' invert --yes '$target' >/dev/null"); done
    fi
    hyperfine --style none --runs "$runs" --prepare "$prepare" --export-json "$work/round.json" "${args[@]}" >/dev/null
    python3 - "$work/round.json" "$round" "$set" >>"$results" <<'PY'
import json, sys
data = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
for name, median in data.items():
    if name != "replace":
        print(f"{sys.argv[2]}\t{sys.argv[3]}\t{name}\t{median:.4f}\t{data['replace']:.4f}\t{median / data['replace']:.3f}")
PY
    tail -n "${#builds[@]}" "$results" | awk -F'\t' '{printf "round %s, %s: %s %.1f ms, replace %.1f ms, ratio %s\n", $1, ($2 == 300 ? "300 files" : $2 "-bit"), $3, $4 * 1000, $5 * 1000, $6}'
  done
done
echo
echo "load average after the runs: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$results" "${builds[@]}" <<'PY'
import statistics, sys
rows = [line.split("\t") for line in open(sys.argv[1]).read().splitlines()]
for i, path in enumerate(sys.argv[2:]):
    for s in ("24", "8", "300"):
        ratios = [float(r[5]) for r in rows if r[1] == s and r[2] == f"tonsa{i}"]
        label = "300 files" if s == "300" else f"{s}-bit"
        print(f"tonsa{i} ({path}), {label}: ratios {' '.join(f'{x:.2f}' for x in ratios)}; "
              f"median {statistics.median(ratios):.2f}, largest {max(ratios):.2f} (targets <= 1.05, <= 1.15)")
PY
