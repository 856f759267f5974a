#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Screenshots of both programs in Japanese (C locale) and in English (en_US), on
# the X11 desktop session the tests use (openbox + xcompmgr):
#   scripts/screenshot-languages.sh [OUT-FOLDER]
# Per language: TonsaXP with a picture, its File and Edit menus, the about box,
# the confirmation box and the result log of a run over one file, the help
# window; Mirel with a picture and its open dialog. Needs a build in build/
# (programs, tests/desktop_probe and the translations).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$root/screenshots}")"
mkdir -p "$out"
export TONSA_BIN="$root/build/bin" TONSA_TESTS="$root/build/tests" DESKTOP_WATCH="$root/build/tests/desktop_watch"
export OUT="$out" CORPUS="${TONSA_CORPUS_DIR:-$root/../shared/corpus}" ROOT="$root"

"$root/scripts/x11-desktop.sh" bash -c '
  set -uo pipefail
  source "$ROOT/tests/desktop/lib.sh"
  shot() { import -window root "$OUT/$1"; echo "$OUT/$1"; }
  work="$(mktemp -d)"
  cp "$CORPUS/bmpsuite/g/rgb24.bmp" "$work/picture.bmp"; chmod u+w "$work/picture.bmp"
  # language | locale variables | about caption | result caption | help caption | Mirel open caption
  for row in "ja|LC_ALL=C.UTF-8|バージョン情報|連続処理結果|ヘルプ - Tonsa for XP ヘルプ" \
             "en|LANG=en_US.UTF-8|About|Batch Results|Help - Tonsa for XP Help"; do
    IFS="|" read -r lang locale about result help <<<"$row"
    # env replaces itself with the program, so $! is the process of the program.
    run="env -u LC_ALL -u LANGUAGE -u LC_MESSAGES -u LANG $locale"

    $run "$TONSA_BIN/TonsaXP" "$work/picture.bmp" & p=$!
    w="$(window_titled $p "Tonsa for XP -[picture.bmp]")" || echo "no main window" >&2
    sleep 1; shot "$lang-tonsaxp-main.png"
    xdotool windowactivate --sync "$w" key alt+f; sleep 0.8; shot "$lang-tonsaxp-file-menu.png"
    xdotool key Escape Right Right; sleep 0.1; xdotool key alt+e; sleep 0.8
    shot "$lang-tonsaxp-edit-menu.png"; xdotool key Escape Escape; sleep 0.3
    xdotool windowactivate --sync "$w" key F1
    h="$(window_titled $p "$help")" || echo "no help window" >&2
    sleep 1; shot "$lang-tonsaxp-help.png"
    kill $p; wait $p 2>/dev/null

    # The program itself (the test probe has no version block and no
    # translations beside it), through its Help menu.
    $run "$TONSA_BIN/TonsaXP" & p=$!
    w="$(window_titled $p "Tonsa for XP")" || echo "no main window" >&2
    xdotool windowactivate --sync "$w" 2>/dev/null; sleep 0.5
    xdotool key alt+h; sleep 0.7; xdotool key a
    window_titled $p "$about" >/dev/null || echo "no about box" >&2
    sleep 1; shot "$lang-tonsaxp-about.png"
    kill $p; wait $p 2>/dev/null

    cp "$work/picture.bmp" "$work/batch.bmp"
    PROBE_HOLD_MS=2500 $run "$TONSA_TESTS/desktop_probe" batch "$work/batch.bmp" & p=$!
    sleep 2; shot "$lang-tonsaxp-confirm.png"
    window_titled $p "$result" >/dev/null || echo "no result log" >&2
    sleep 1.5; shot "$lang-tonsaxp-result-log.png"; wait $p

    $run "$TONSA_BIN/Mirel" "$work/picture.bmp" & p=$!
    m="$(window_titled $p "Mirel -[picture.bmp]")" || echo "no Mirel window" >&2
    sleep 1; shot "$lang-mirel-main.png"
    xdotool windowactivate --sync "$m" key ctrl+o; sleep 2
    shot "$lang-mirel-open-dialog.png"; kill $p; wait $p 2>/dev/null
  done
  rm -rf "$work"
'
