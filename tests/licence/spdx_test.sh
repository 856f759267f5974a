#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Every source file says its licence in its first lines: code, build files,
# scripts, manual pages, desktop entries, metainfo, help pages and icons.
# Test inputs (fixtures, the fuzz corpus), the translation file (lupdate
# rewrites it) and prose are left out.
#   spdx_test.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 2
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files() { git ls-files; }
else
  files() { find . -type f -not -path './build*' -not -path './.git/*' | sed 's|^\./||'; }
fi
status=0
while read -r file; do
  case "$file" in
  fuzz/corpus/* | */fixtures/* | translations/*.ts | *.md | COPYING) continue ;;
  *.cpp | *.h | *.cpp.in | *.css | CMakeLists.txt | *.cmake | *.sh | *.py | *.supp | *.desktop | *.bash-completion | \
    *.1 | *.htm | *.svg | *.xml | *.qhp | .clang-format | .gitignore | .ci/run) ;;
  *) continue ;;
  esac
  if ! head -n 3 "$file" | grep -q 'SPDX-License-Identifier: GPL-2.0-or-later'; then
    echo "FAIL: $file has no SPDX-License-Identifier: GPL-2.0-or-later line at its top"
    status=1
  fi
done < <(files)
exit "$status"
