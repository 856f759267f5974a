#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# What `cmake --install` lays out, as a package installs it: the programs alone
# in bin, the help file and translations under share/tonsa, a manual page per
# program, desktop entries that desktop-file-validate accepts, AppStream
# metainfo that appstreamcli accepts (each naming its desktop entry and
# program), each entry's icon as SVG and as PNG in every size, and the
# licence (copyright file, changelog, the metainfo's project licence).
#   installed_layout_test.sh BUILD_DIR
set -euo pipefail
build="$1"
# shellcheck source=../support/testlib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/testlib.sh"
prefix="$work/prefix"
log="$work/log"
install_into "$prefix" "$build"

# Only the programs in bin: no test programs, benchmarks, libraries or headers.
programs=(Mirel TonsaXP tonsa)
actual="$(cd "$prefix/bin" && ls | sort | tr '\n' ' ')"
[[ "$actual" == "${programs[*]} " ]] || fail "bin holds '$actual', expected '${programs[*]}'"
for folder in lib lib64 include libexec; do
  [[ ! -e "$prefix/$folder" ]] || fail "$folder/ installed: $(find "$prefix/$folder" -type f | head -3)"
done
while read -r stray; do
  fail "installed $stray"
done < <(cd "$prefix" && find . -type f \( -name '*.a' -o -name '*.so*' -o -name '*.h' -o -name '*_test*' \
  -o -name 'bench_*' \))

# Data files where an installed program looks for them (its folder/../share/tonsa).
[[ -s "$prefix/share/tonsa/TonsaXP.qch" ]] || fail "share/tonsa/TonsaXP.qch not installed"
[[ ! -e "$prefix/bin/TonsaXP.qch" ]] || fail "the help file is still installed into bin"
for built in "$build"/bin/*.qch "$build"/bin/translations/*.qm; do
  [[ -e "$built" ]] || continue
  relative="${built#"$build/bin/"}"
  [[ -s "$prefix/share/tonsa/$relative" ]] || fail "built data file $relative not installed to share/tonsa"
done

# A manual page per program, rendering without warnings.
for program in "${programs[@]}"; do
  page="$prefix/share/man/man1/$program.1.gz"
  if [[ ! -s "$page" ]]; then
    fail "no manual page for $program"
    continue
  fi
  warnings="$(gzip -dc "$page" | groff -man -Tutf8 -ww 2>&1 >/dev/null)"
  [[ -z "$warnings" ]] || fail "manual page of $program: $warnings"
done

# Desktop entries, their icons and programs.
entries=("$prefix"/share/applications/*.desktop)
[[ ${#entries[@]} -eq 2 && -e "${entries[0]}" ]] || fail "expected two desktop entries, found: ${entries[*]}"
for entry in "${entries[@]}"; do
  [[ -e "$entry" ]] || continue
  name="$(basename "$entry")"
  desktop-file-validate "$entry" >"$log" 2>&1 || fail "desktop-file-validate $name: $(cat "$log")"
  exec_program="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")"
  [[ -x "$prefix/bin/$exec_program" ]] || fail "$name runs '$exec_program', which is not installed in bin"
  grep -q '^Name\[ja\]=' "$entry" || fail "$name has no Japanese name"
  grep -q '^Comment\[ja\]=' "$entry" || fail "$name has no Japanese comment"
  icon="$(sed -n 's/^Icon=//p' "$entry")"
  [[ -s "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ]] || fail "$name: no scalable icon $icon.svg"
  for size in 16 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    if [[ ! -s "$png" ]]; then
      fail "$name: no ${size}x${size} icon"
      continue
    fi
    # Bytes 16..23 of a PNG: width and height, big-endian.
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
      awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
    [[ "$width" == "$size" && "$height" == "$size" ]] || fail "$name: ${size}x${size} icon is ${width}x${height}"
  done
  # The metainfo of the same id names this entry and this entry's program.
  id="${name%.desktop}"
  metainfo="$prefix/share/metainfo/$id.metainfo.xml"
  if [[ ! -s "$metainfo" ]]; then
    fail "no metainfo $id.metainfo.xml for $name"
    continue
  fi
  grep -q "<id>$id</id>" "$metainfo" || fail "$id.metainfo.xml does not have the id $id"
  grep -q "<launchable type=\"desktop-id\">$name</launchable>" "$metainfo" || fail "$id.metainfo.xml does not launch $name"
  grep -q "<binary>$exec_program</binary>" "$metainfo" || fail "$id.metainfo.xml does not provide $exec_program"
  grep -q "<project_license>GPL-2.0-or-later</project_license>" "$metainfo" ||
    fail "$id.metainfo.xml does not name the project's licence"
done

# The licence as Debian reads it: a machine-readable copyright file, and the changelog.
copyright="$prefix/share/doc/tonsa/copyright"
if [[ -s "$copyright" ]]; then
  head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "share/doc/tonsa/copyright is not in the machine-readable format"
  grep -qx 'License: GPL-2.0-or-later' "$copyright" || fail "share/doc/tonsa/copyright does not give GPL-2.0-or-later"
else
  fail "no share/doc/tonsa/copyright"
fi
gzip -t "$prefix/share/doc/tonsa/changelog.gz" 2>/dev/null || fail "no share/doc/tonsa/changelog.gz"

# The whole tree as a software centre reads it (metainfo against desktop entries).
appstreamcli validate-tree --no-net "$prefix" >"$log" 2>&1 ||
  fail "appstreamcli validate-tree: $(cat "$log")"
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml >"$log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$log")"

exit "$status"
