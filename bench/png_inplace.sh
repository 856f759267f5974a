#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Times, side by side in one run, inverting a 6000 x 4000 RGB PNG with
#   - `tonsa invert --yes` in place (temporary file, fsync, rename),
#   - ImageMagick's and GraphicsMagick's `mogrify -negate` (in place), and
#   - `vips invert` (libvips writes a new file; it has no in-place form),
# and compares the sizes of what each wrote. Every run starts from a fresh
# copy of the input, flushed to disk first.
#
#   bench/png_inplace.sh [RUNS] [PICTURE.png]   (default 3 runs; default picture:
#       make_bench_bitmaps' gradients with noise, written as PNG by ImageMagick)
# Environment: BUILD_DIR (default build-bench), WORK_DIR (default a temporary folder).
# Needs hyperfine, imagemagick, graphicsmagick and libvips-tools (not installed by
# scripts/install-deps.sh: benchmarks are not part of the tests).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-3}"
build="${BUILD_DIR:-$root/build-bench}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTONSA_BUILD_GUI=OFF \
  -DTONSA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target tonsa make_bench_bitmaps >/dev/null
tonsa="$build/bin/tonsa"

work="${WORK_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/tonsa-png.XXXXXX")}"
mkdir -p "$work"
[ -n "${WORK_DIR:-}" ] || trap 'rm -rf "$work"' EXIT
source="$work/source.png"
if [ -n "${2:-}" ]; then
  cp "$2" "$source"
else
  "$build/bin/make_bench_bitmaps" 6000 4000 "$work/source24.bmp" "$work/source8.bmp"
  convert "$work/source24.bmp" "PNG24:$source"
  rm -f "$work/source24.bmp" "$work/source8.bmp"
fi

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the runs"
"$tonsa" info "$source"
echo "input: $(stat -c %s "$source") bytes"

target="$work/target.png"
prepare="cp '$source' '$target' && rm -f '$work/vips.png' && sync"
commands=(
  "tonsa invert --yes" "'$tonsa' invert --yes '$target' >/dev/null"
  "ImageMagick mogrify -negate" "mogrify -negate '$target'"
  "GraphicsMagick mogrify -negate" "gm mogrify -negate '$target'"
  "vips invert" "vips invert '$target' '$work/vips.png'"
)
args=()
for ((i = 0; i < ${#commands[@]}; i += 2)); do
  args+=(-n "${commands[i]}" "${commands[i + 1]}")
done
hyperfine --style basic --runs "$runs" --prepare "$prepare" --export-json "$work/times.json" "${args[@]}"

# What each one wrote, from one more run each.
sizes="$work/sizes.txt"
: >"$sizes"
for ((i = 0; i < ${#commands[@]}; i += 2)); do
  eval "$prepare"
  eval "${commands[i + 1]}"
  out="$target"
  [ "${commands[i]}" = "vips invert" ] && out="$work/vips.png"
  echo "${commands[i]}=$(stat -c %s "$out")" >>"$sizes"
done

python3 - "$work/times.json" "$sizes" <<'PY'
import json, sys
times = {r["command"]: r["mean"] for r in json.load(open(sys.argv[1]))["results"]}
sizes = dict(line.strip().split("=") for line in open(sys.argv[2]) if line.strip())
tonsa = times["tonsa invert --yes"]
print()
for name in ("ImageMagick mogrify -negate", "GraphicsMagick mogrify -negate", "vips invert"):
    print(f"{name}: {times[name]:.2f} s, {int(sizes[name])} bytes; "
          f"time / tonsa's {times[name] / tonsa:.1f}x (target >= 2)")
im = int(sizes["ImageMagick mogrify -negate"])
own = int(sizes["tonsa invert --yes"])
print(f"tonsa invert --yes: {tonsa:.2f} s, {own} bytes; size / ImageMagick's {own / im:.3f} (target <= 1.05)")
PY
echo
echo "load average after the runs: $(cut -d' ' -f1-3 /proc/loadavg)"
