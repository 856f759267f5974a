#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Times, side by side in one run, inverting in place
#   - a 6000 x 4000 RGB LZW TIFF (make_bench_bitmaps' gradients with noise, written by
#     ImageMagick, which uses the horizontal predictor), and the same without the
#     predictor (as tiffcp -c lzw writes it),
#   - a 1-bit CCITT G4 A4 page at 600 dpi (4960 x 7016, text-like marks, one strip as
#     ImageMagick writes it), and
#   - a 200-frame animated GIF (480 x 360 crops of a plasma, local colour tables),
# with `tonsa invert --yes` (temporary file, fsync, rename), ImageMagick's and
# GraphicsMagick's `mogrify -negate` (in place) and `vips invert` (to a new file in
# the same format and compression: libvips has no in-place form), and prints each
# one's output size beside its times (wall and CPU). Every run starts from a fresh
# copy of the input, flushed to disk first.
#
#   bench/giftiff_inplace.sh [RUNS]   (default 3)
# Environment: BUILD_DIR (default build-bench), WORK_DIR (default a temporary folder;
# give one to keep the pictures, which take a minute or two to make).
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

work="${WORK_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/tonsa-giftiff.XXXXXX")}"
mkdir -p "$work"
[ -n "${WORK_DIR:-}" ] || trap 'rm -rf "$work"' EXIT

rgb="$work/rgb_lzw.tif"
if [ ! -s "$rgb" ]; then
  "$build/bin/make_bench_bitmaps" 6000 4000 "$work/source24.bmp" "$work/source8.bmp" >/dev/null
  convert "$work/source24.bmp" -compress lzw "$rgb"
  rm -f "$work/source24.bmp" "$work/source8.bmp"
fi

plain="$work/rgb_lzw_plain.tif"
[ -s "$plain" ] || tiffcp -c lzw:1 "$rgb" "$plain"

scan="$work/scan_g4.tif"
if [ ! -s "$scan" ]; then
  # Lines of "words" of 5 x 7 glyphs drawn 6 pixels to the dot, white margins.
  python3 - "$work/page.pbm" <<'PY'
import random, sys
random.seed(11)
W, H = 4960, 7016
glyphs = [[[random.random() < 0.45 for _ in range(5)] for _ in range(7)] for _ in range(40)]
rows = [bytearray(W) for _ in range(H)]
y = 300
while y + 60 < H - 300:
    x = 300
    while x < W - 300:
        for _ in range(random.randint(2, 9)):
            if x + 36 > W - 300:
                break
            g = random.choice(glyphs)
            for gy in range(7):
                for gx in range(5):
                    if g[gy][gx]:
                        for dy in range(6):
                            rows[y + gy * 6 + dy][x + gx * 6:x + gx * 6 + 6] = b"\x01" * 6
            x += 36
        x += 30
    y += 80
with open(sys.argv[1], "wb") as out:
    out.write(b"P4\n%d %d\n" % (W, H))
    for r in rows:
        out.write(bytes(int("".join("1" if r[i + k] else "0" for k in range(8)), 2) for i in range(0, W, 8)))
PY
  convert "$work/page.pbm" -density 600 -units PixelsPerInch -compress Group4 "$scan"
  rm -f "$work/page.pbm"
fi

anim="$work/anim.gif"
if [ ! -s "$anim" ]; then
  crops=()
  for i in $(seq 0 199); do crops+=('(' -clone 0 -crop "480x360+$((i * 3))+$((i * 2))" +repage ')'); done
  convert -seed 4 -size 1200x800 plasma: "${crops[@]}" -delete 0 -set delay 4 -loop 0 "$anim"
fi

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the runs"
"$tonsa" info "$rgb" "$plain" "$scan" "$anim"

# name, input, vips's output name and options
pictures=(
  "RGB LZW TIFF" "$rgb" "vips.tif[compression=lzw,predictor=horizontal]"
  "RGB LZW TIFF, no predictor" "$plain" "vips.tif[compression=lzw]"
  "G4 scan TIFF" "$scan" "vips.tif[compression=ccittfax4,bitdepth=1]"
  "200-frame GIF" "$anim" "vips.gif"
)
for ((p = 0; p < ${#pictures[@]}; p += 3)); do
  name="${pictures[p]}"
  source="${pictures[p + 1]}"
  vipsOut="$work/${pictures[p + 2]}"
  vipsFile="${vipsOut%%[*}"
  extension="${source##*.}"
  target="$work/target.$extension"
  vipsIn="$target"
  [ "$extension" = gif ] && vipsIn="$target[n=-1]"
  prepare="cp '$source' '$target' && rm -f '$vipsFile' && sync"
  commands=(
    "tonsa invert --yes" "'$tonsa' invert --yes -q '$target'"
    "ImageMagick mogrify -negate" "mogrify -negate '$target'"
    "GraphicsMagick mogrify -negate" "gm mogrify -negate '$target'"
    "vips invert" "vips invert '$vipsIn' '$vipsOut'"
  )
  args=()
  for ((i = 0; i < ${#commands[@]}; i += 2)); do
    args+=(-n "${commands[i]}" "${commands[i + 1]}")
  done
  echo
  echo "== $name: $(stat -c %s "$source") bytes"
  hyperfine --style basic --runs "$runs" --prepare "$prepare" --export-json "$work/times.json" "${args[@]}" \
    >"$work/hyperfine.log"
  sizes="$work/sizes.txt"
  : >"$sizes"
  for ((i = 0; i < ${#commands[@]}; i += 2)); do
    eval "$prepare"
    eval "${commands[i + 1]}" >/dev/null
    out="$target"
    [ "${commands[i]}" = "vips invert" ] && out="$vipsFile"
    echo "${commands[i]}=$(stat -c %s "$out")" >>"$sizes"
  done
  python3 - "$work/times.json" "$sizes" "$(stat -c %s "$source")" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
sizes = dict(line.strip().split("=") for line in open(sys.argv[2]) if line.strip())
source = int(sys.argv[3])
tonsa = results["tonsa invert --yes"]
fastest = min((r for name, r in results.items() if name != "tonsa invert --yes"), key=lambda r: r["mean"])
for name, r in results.items():
    size = int(sizes[name])
    print(f"{name:32s} {r['mean']:7.3f} s wall (median {r['median']:.3f}), "
          f"{r['user'] + r['system']:7.3f} s CPU, {size:>10d} bytes ({size / source:.3f} of the input)")
print(f"fastest other: {fastest['command']}; its wall time / tonsa's: {fastest['mean'] / tonsa['mean']:.1f}x "
      f"(aim >= 3), CPU {(fastest['user'] + fastest['system']) / (tonsa['user'] + tonsa['system']):.1f}x")
PY
done
echo
echo "load average after the runs: $(cut -d' ' -f1-3 /proc/loadavg)"
