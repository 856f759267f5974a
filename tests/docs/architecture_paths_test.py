#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Every path of the tree that docs/architecture.md names exists.

A path is a word that begins with one of the tree's top folders. It may name
a file, a folder, a glob (engine/*/CMakeLists.txt) or a file without its
extension (tonsaxp/AboutBox for AboutBox.h and .cpp, a program for its .cpp);
a folder in capitals (engine/NAME) stands for any.
Paths inside the build or install trees (build/tests/..., /usr/share/...) are
not the tree's and are left out.

    architecture_paths_test.py SOURCE_DIR
"""
import glob
import os
import re
import sys

TOP_FOLDERS = ("engine", "platform", "tools", "tonsaxp", "mirel", "tests", "scripts", "fuzz", "bench",
               "cmake", "packaging", "docs", "translations", "help", "resources", ".ci")
# Not preceded by a path character, so that build/tests/x or /usr/share/x are not taken for tests/x.
PATH = re.compile(r"(?<![\w./~-])((?:%s)/[\w.*/-]*[\w*])" % "|".join(re.escape(t) for t in TOP_FOLDERS))


def exists(source_dir, path):
    path = "/".join("*" if re.fullmatch(r"[A-Z]+", part) else part for part in path.split("/"))
    full = os.path.join(source_dir, path)
    return bool(glob.glob(full) or glob.glob(full + ".*"))


def main():
    source_dir = sys.argv[1]
    with open(os.path.join(source_dir, "docs", "architecture.md"), encoding="utf-8") as doc:
        lines = doc.read().splitlines()
    missing = [(number, path) for number, line in enumerate(lines, 1) for path in PATH.findall(line)
               if not exists(source_dir, path)]
    for number, path in missing:
        print(f"FAIL: docs/architecture.md:{number} names {path}, which is not in the tree")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
