#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Draws metafiles our way and ImageMagick's way (libwmf for WMF; it reads no
# EMF on Linux) and puts each pair side by side, labelled, for looking at:
#   bench/metafile_side_by_side.sh OUTDIR FILE...
# OUTDIR gets NAME.png per file (ours left, ImageMagick's right at 96 dots per
# inch, each at most 900 x 700). Environment: BUILD_DIR (default build-bench).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
[ $# -ge 2 ] || { echo "usage: $0 OUTDIR FILE..." >&2; exit 2; }
out="$1"
shift
mkdir -p "$out"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTONSA_BUILD_GUI=OFF \
  -DTONSA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target metafile_probe >/dev/null

work="$(mktemp -d "${TMPDIR:-/tmp}/tonsa-side.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# A grey box saying why there is no picture.
placeholder() {
  convert -size 300x80 xc:'#c0c0c0' -fill black -pointsize 14 -annotate +10+45 "$1" "$2"
}

for file in "$@"; do
  name="$(basename "${file%.*}")"
  if "$build/bin/metafile_probe" "$file" "$work/ours.bmp" >/dev/null; then
    convert "$work/ours.bmp" "$work/ours.png"
  else
    placeholder "refused" "$work/ours.png"
  fi
  if ! timeout 120 convert -density 96 "$file" "$work/theirs.png" 2>/dev/null; then
    placeholder "ImageMagick refuses it" "$work/theirs.png"
  fi
  for side in ours theirs; do
    label=$([ "$side" = ours ] && echo "tonsa" || echo "ImageMagick")
    convert "$work/$side.png" -resize '900x700>' -bordercolor '#d00000' -border 1 \
      -gravity north -background white -splice 0x18 -pointsize 13 -annotate +0+2 "$label" "$work/$side-l.png"
  done
  convert "$work/ours-l.png" "$work/theirs-l.png" -background white -gravity north +append +repage "$out/$name.png"
  echo "$out/$name.png"
done
