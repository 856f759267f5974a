#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Screenshots of both programs in the desktop sessions the tests use:
#   scripts/screenshot-desktop.sh [OUT-FOLDER]
# X11 with openbox and xcompmgr: the about box mid-fade and at rest, the result
# log at rest, the main window with its frame, Mirel's open dialog; then TonsaXP
# on headless weston, and TonsaXP with its about box (its own grab) on headless
# mutter and kwin_wayland. Needs a build in build/ (programs and tests).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$root/screenshots}")"
mkdir -p "$out"
export TONSA_BIN="$root/build/bin" TONSA_TESTS="$root/build/tests" DESKTOP_WATCH="$root/build/tests/desktop_watch"
export OUT="$out" CORPUS="${TONSA_CORPUS_DIR:-$root/../shared/corpus}"

"$root/scripts/x11-desktop.sh" bash -c '
  set -uo pipefail
  source "'"$root"'/tests/desktop/lib.sh"
  shot() { import -window root "$OUT/$1"; echo "$OUT/$1"; }
  cp "$CORPUS/bmpsuite/g/rgb24.bmp" /tmp/screenshot-desktop.bmp

  "$TONSA_BIN/TonsaXP" /tmp/screenshot-desktop.bmp & p=$!
  window_titled $p "Tonsa for XP -[screenshot-desktop.bmp]" >/dev/null; sleep 1
  shot main-window.png; kill $p; wait $p 2>/dev/null

  PROBE_HOLD_MS=2500 "$TONSA_TESTS/desktop_probe" about 120 & p=$!
  window_titled $p "バージョン情報" >/dev/null; sleep 0.8
  shot about-mid-fade.png
  sleep 2.8
  shot about-at-rest.png; wait $p

  cp /tmp/screenshot-desktop.bmp /tmp/screenshot-desktop-batch.bmp; chmod u+w /tmp/screenshot-desktop-batch.bmp
  PROBE_HOLD_MS=2500 "$TONSA_TESTS/desktop_probe" batch /tmp/screenshot-desktop-batch.bmp & p=$!
  window_titled $p "連続処理結果" >/dev/null; sleep 1.2
  shot result-log.png; wait $p

  "$TONSA_BIN/Mirel" & p=$!
  m="$(window_titled $p "Mirel -[]")"; sleep 0.5
  xdotool windowactivate --sync "$m" key ctrl+o; sleep 2
  shot mirel-open-dialog.png; kill $p; wait $p 2>/dev/null
  rm -f /tmp/screenshot-desktop.bmp /tmp/screenshot-desktop-batch.bmp
'

"$root/scripts/wayland-desktop.sh" bash -c '
  cp "$CORPUS/bmpsuite/g/rgb24.bmp" /tmp/screenshot-wayland.bmp
  "$TONSA_BIN/TonsaXP" /tmp/screenshot-wayland.bmp & p=$!
  sleep 3
  (cd "$OUT" && rm -f wayland-screenshot-*.png && weston-screenshooter && mv wayland-screenshot-*.png wayland-tonsaxp.png)
  echo "$OUT/wayland-tonsaxp.png"
  kill $p; wait $p 2>/dev/null; rm -f /tmp/screenshot-wayland.bmp
'

# GNOME's and KDE's compositors have no screenshot tool for us: TonsaXP grabs
# its own main window with the about box drawn where it opens (centred), title
# bars left out (they are the compositor's).
for compositor in mutter kwin; do
  "$root/scripts/wayland-desktop.sh" --compositor "$compositor" bash -c '
    cp "$CORPUS/bmpsuite/g/rgb24.bmp" /tmp/screenshot-'"$compositor"'.bmp
    "$TONSA_TESTS/desktop_probe" grab-about "$OUT/'"$compositor"'-about-box.png" /tmp/screenshot-'"$compositor"'.bmp &&
      echo "$OUT/'"$compositor"'-about-box.png"
    rm -f /tmp/screenshot-'"$compositor"'.bmp
  '
done
