#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Sizes and times of inverting PNG files, side by side in one run:
#   tonsa invert --yes (in place), tonsa invert --yes --fast,
#   ImageMagick's and GraphicsMagick's mogrify -negate (in place), and
#   vips invert (to a new file: libvips has no in-place form),
# over every picture of the PNG corpus (palette pictures with --palette, the
# way ImageMagick negates them) and three 6000 x 4000 RGB pictures written by
# ImageMagick: gradients with noise, a blurred plasma (photograph-like) and a
# screenshot-like desktop with windows, text and large flat areas.
# Prints per picture and in total: the input's size, ours, --fast's,
# ImageMagick's, and each program's wall and CPU (user + system) time. Large
# pictures: the median of RUNS runs, each from a fresh copy flushed to disk;
# corpus pictures: one run each, times summed. A program that refuses a file
# leaves it as it was: its size is the input's.
#
#   bench/png_sizes.sh [RUNS]            (default 3)
# Environment: BUILD_DIR (default build-bench), WORK_DIR (default a temporary
# folder; the large pictures are kept there between runs when it is given),
# CORPUS (default ../shared/corpus/png beside the checkout), ONLY=large|corpus.
# Needs imagemagick, graphicsmagick and libvips-tools; installs nothing
# (benchmarks are not part of the tests).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-3}"
build="${BUILD_DIR:-$root/build-bench}"
corpus="${CORPUS:-$root/../shared/corpus/png}"
only="${ONLY:-}"

missing=()
for tool in convert mogrify gm vips cmake; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]})); then
  echo "missing: ${missing[*]} (Debian packages imagemagick, graphicsmagick, libvips-tools, cmake)" >&2
  exit 2
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTONSA_BUILD_GUI=OFF \
  -DTONSA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target tonsa make_bench_bitmaps make_bench_screenshot >/dev/null
tonsa="$build/bin/tonsa"

work="${WORK_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/tonsa-png-sizes.XXXXXX")}"
mkdir -p "$work"
[ -n "${WORK_DIR:-}" ] || trap 'rm -rf "$work"' EXIT

# The large pictures, written by ImageMagick as 24-bit PNG.
large=()
if [ "$only" != corpus ]; then
  [ -f "$work/gradient.png" ] || {
    "$build/bin/make_bench_bitmaps" 6000 4000 "$work/g24.bmp" "$work/g8.bmp"
    convert "$work/g24.bmp" "PNG24:$work/gradient.png"
    rm -f "$work/g24.bmp" "$work/g8.bmp"
  }
  [ -f "$work/plasma.png" ] || convert -size 6000x4000 -seed 4 plasma:fractal -blur 0x2 "PNG24:$work/plasma.png"
  [ -f "$work/screenshot.png" ] || {
    "$build/bin/make_bench_screenshot" 6000 4000 "$work/s.bmp"
    convert "$work/s.bmp" "PNG24:$work/screenshot.png"
    rm -f "$work/s.bmp"
  }
  large=("$work/gradient.png" "$work/plasma.png" "$work/screenshot.png")
fi
pictures=()
if [ "$only" != large ]; then
  while IFS= read -r -d '' f; do pictures+=("$f"); done < <(find "$corpus" -name '*.png' -not -path '*/crashers/*' -print0 | sort -z)
fi

target="$work/target.png"
vipsOut="$work/vips.png"
# Runs one program on a fresh copy of $1; prints "wall cpu size".
timed() {
  local source="$1" tool="$2" extra="$3"
  cp "$source" "$target"
  rm -f "$vipsOut"
  sync -f "$target" 2>/dev/null || sync
  local out="$target" t
  local TIMEFORMAT='%R %U %S'
  case "$tool" in
    tonsa) t=$({ time "$tonsa" invert --yes -q $extra "$target" >/dev/null 2>&1 || true; } 2>&1) ;;
    fast) t=$({ time "$tonsa" invert --yes -q --fast $extra "$target" >/dev/null 2>&1 || true; } 2>&1) ;;
    im) t=$({ time mogrify -negate "$target" >/dev/null 2>&1 || true; } 2>&1) ;;
    gm) t=$({ time gm mogrify -negate "$target" >/dev/null 2>&1 || true; } 2>&1) ;;
    vips) t=$({ time vips invert "$target" "$vipsOut" >/dev/null 2>&1 || true; } 2>&1); out="$vipsOut" ;;
  esac
  read -r wall user sys <<<"$t"
  echo "$wall $(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }') $(stat -c %s "$out" 2>/dev/null || echo 0)"
}

median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

results="$work/results.txt"
: >"$results"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the runs"
for picture in "${large[@]}" "${pictures[@]}"; do
  extra=""
  "$tonsa" info "$picture" 2>/dev/null | grep -q "palette" && extra="--palette"
  n=1
  for l in "${large[@]}"; do [ "$l" = "$picture" ] && n="$runs"; done
  line="$(basename "$picture") $(stat -c %s "$picture")"
  for tool in tonsa fast im gm vips; do
    walls=() cpus=() size=0
    for ((r = 0; r < n; r++)); do
      read -r wall cpu size < <(timed "$picture" "$tool" "$extra")
      walls+=("$wall") cpus+=("$cpu")
    done
    line+=" $size $(printf '%s\n' "${walls[@]}" | median) $(printf '%s\n' "${cpus[@]}" | median)"
  done
  echo "$line" >>"$results"
done
echo "load average after the runs: $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$results" "${#large[@]}" <<'PY'
import sys
rows = [line.split() for line in open(sys.argv[1]) if line.strip()]
large = int(sys.argv[2])
tools = ["tonsa", "fast", "im", "gm", "vips"]
def parse(r):
    d = {"name": r[0], "input": int(r[1])}
    for i, t in enumerate(tools):
        d[t] = (int(r[2 + 3 * i]), float(r[3 + 3 * i]), float(r[4 + 3 * i]))
    return d
rows = [parse(r) for r in rows]
head = (f"{'picture':<28}{'input':>11}{'tonsa':>11}{'--fast':>11}{'IM':>11}{'bound':>7}"
        f"{'tonsa s':>9}{'--fast s':>9}{'vips s':>9}{'IM s':>9}{'GM s':>9}")
def show(name, group):
    inp = sum(d["input"] for d in group)
    size = {t: sum(d[t][0] for d in group) for t in tools}
    wall = {t: sum(d[t][1] for d in group) for t in tools}
    cpu = {t: sum(d[t][2] for d in group) for t in tools}
    ratio = size["tonsa"] / max(inp, size["im"])
    print(f"{name:<28}{inp:>11}{size['tonsa']:>11}{size['fast']:>11}{size['im']:>11}{ratio:>7.3f}"
          + "".join(f"{wall[t]:>9.2f}" for t in ["tonsa", "fast", "vips", "im", "gm"]))
    print(f"{'  CPU (user + system)':<79}" + "".join(f"{cpu[t]:>9.2f}" for t in ["tonsa", "fast", "vips", "im", "gm"]))
    return wall, cpu
print()
print("sizes in bytes; bound: tonsa's size / the larger of the input and ImageMagick's (target <= 1.01);")
print("times in seconds, wall then CPU: medians for the large pictures, sums for the corpus")
print(head)
for d in rows:
    show(d["name"], [d])
if large:
    print()
    wall, cpu = show("total, 6000 x 4000", rows[:large])
    for d in rows[:large]:
        w = {t: d[t][1] for t in tools}
        c = {t: d[t][2] for t in tools}
        print(f"{d['name']}: vips / tonsa {w['vips'] / w['tonsa']:.2f}x wall, {c['vips'] / c['tonsa']:.2f}x CPU "
              f"(target >= 2.5); ImageMagick / tonsa {w['im'] / w['tonsa']:.2f}x wall, {c['im'] / c['tonsa']:.2f}x CPU "
              f"(target >= 8); vips / --fast {w['vips'] / w['fast']:.2f}x wall, {c['vips'] / c['fast']:.2f}x CPU (target >= 4)")
if len(rows) > large:
    show("total, corpus", rows[large:])
    over = [d["name"] for d in rows[large:] if d["tonsa"][0] > 1.01 * max(d["input"], d["im"][0])]
    print("corpus pictures above the bound:", ", ".join(over) if over else "none")
PY
