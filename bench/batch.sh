#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Times, side by side in one run, a durable batch over many files:
#   - `tonsa invert --yes` in place (group commit),
#   - "copy all, then one sync -f": the least any durable rewrite of the files costs,
#   - the same, then removing the originals: what any in-place rewrite must also
#     do, since it frees the old files' blocks (costly where the file system is
#     mounted with online discard: every freed extent waits for the device),
#   - the durable replace of every file: copy all into a staging folder, one
#     sync -f, mv -f each over its original (freeing the old blocks), one
#     sync -f of the folder: the least any durable in-place batch does,
#   - ImageMagick's and GraphicsMagick's `mogrify -negate` (which sync nothing),
# on 300 files of 640 x 480 24-bit (0.9 MB each) and on 3,000 files of 100 KB
# (24-bit, 200 x 170). Every run starts from fresh copies, flushed to disk first.
#
#   bench/batch.sh [RUNS]        (default 5 runs per command)
# Environment: BUILD_DIR (default build-bench), WORK_DIR (default a temporary folder).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-5}"
build="${BUILD_DIR:-$root/build-bench}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTONSA_BUILD_GUI=OFF \
  -DTONSA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target tonsa make_bench_bitmaps >/dev/null
tonsa="$build/bin/tonsa"

work="${WORK_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/tonsa-batch.XXXXXX")}"
mkdir -p "$work"
[ -n "${WORK_DIR:-}" ] || trap 'rm -rf "$work"' EXIT

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the runs"
echo "file system: $(findmnt -n -o FSTYPE,OPTIONS --target "$work")"

# set NAME COUNT WIDTH HEIGHT: COUNT copies of one picture in $work/NAME/source.
make_set() {
  local name="$1" count="$2" width="$3" height="$4"
  mkdir -p "$work/$name/source"
  "$build/bin/make_bench_bitmaps" "$width" "$height" "$work/$name/one.bmp" "$work/$name/one8.bmp"
  for ((i = 0; i < count; i++)); do
    cp "$work/$name/one.bmp" "$work/$name/source/p$i.bmp"
  done
}

for set in "300 640 480" "3000 200 170"; do
  read -r count width height <<<"$set"
  name="set$count"
  make_set "$name" "$count" "$width" "$height"
  source="$work/$name/source"
  target="$work/$name/target"
  copy="$work/$name/copy"
  stage="$work/$name/stage"
  prepare="rm -rf '$target' '$copy' '$stage' && cp -r '$source' '$target' && sync"
  commands=(
    "tonsa invert --yes" "'$tonsa' invert --yes -q -r '$target'"
    "copy all + sync -f" "cp -r '$target' '$copy' && sync -f '$copy'"
    "copy all + sync -f + remove originals" "cp -r '$target' '$copy' && sync -f '$copy' && rm -rf '$target' && sync -f '$copy'"
    "durable replace" "mkdir '$stage' && cp '$target'/*.bmp '$stage'/ && sync -f '$stage' && mv -f '$stage'/*.bmp '$target'/ && sync -f '$target'"
    "ImageMagick mogrify -negate" "mogrify -negate '$target'/*.bmp"
    "GraphicsMagick mogrify -negate" "gm mogrify -negate '$target'/*.bmp"
  )
  echo
  echo "== $count files of $(stat -c %s "$work/$name/one.bmp") bytes ($width x $height, 24-bit) =="
  args=()
  for ((i = 0; i < ${#commands[@]}; i += 2)); do
    args+=(-n "${commands[i]}" "${commands[i + 1]}")
  done
  hyperfine --style basic --runs "$runs" --prepare "$prepare" --export-json "$work/times$count.json" "${args[@]}"
  python3 - "$work/times$count.json" <<'PY'
import json, sys
data = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
tonsa = data["tonsa invert --yes"]["median"]
copy = data["copy all + sync -f"]["median"]
print(f"medians: tonsa {tonsa:.3f} s, copy + sync {copy:.3f} s")
floor = data["copy all + sync -f + remove originals"]["median"]
replace = data["durable replace"]["median"]
print(f"tonsa / (copy all + sync -f): {tonsa / copy:.2f}x (target <= 1.5)")
print(f"tonsa / (copy all + sync -f + remove originals): {tonsa / floor:.2f}x")
print(f"tonsa / durable replace: {tonsa / replace:.2f}x (durable replace {replace:.3f} s; "
      f"target <= 1.15, and <= 1.05 at the median of repeated runs)")
for name in ("ImageMagick mogrify -negate", "GraphicsMagick mogrify -negate"):
    print(f"{name} / tonsa: {data[name]['median'] / tonsa:.1f}x (target >= 4)")
PY
done
echo
echo "load average after the runs: $(cut -d' ' -f1-3 /proc/loadavg)"
