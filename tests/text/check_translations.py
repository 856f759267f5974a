#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Checks that every text of the engine and the tool has an English translation.

Runs lupdate over the given source folders into a scratch .ts file, then finds
each text it extracted in the repository's .ts file with a finished English
translation: not empty, no Japanese character, the same %1-style markers.
Also refuses a Japanese string literal in those sources that lupdate did not
extract (a text shown to users without going through the translation).

usage: check_translations.py LUPDATE TS_FILE SOURCE_ROOT FOLDER...
"""

import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

JAPANESE = re.compile(
    "[\u3000-\u30ff\u31f0-\u31ff\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff\uff00-\uffef\U00020000-\U0003ffff]")
MARKER = re.compile(r"%\d+")
SKIPPED_TYPES = {"unfinished", "vanished", "obsolete"}


def messages(ts_path):
    """{(context, source): translation element}"""
    found = {}
    for context in ElementTree.parse(ts_path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            found[(name, message.findtext("source"))] = message.find("translation")
    return found


def string_literals(path):
    """The ordinary string literals of a C++ file, comments left out."""
    with open(path, encoding="utf-8") as f:
        code = f.read()
    token = re.compile(r'//[^\n]*|/\*.*?\*/|\'(?:\\.|[^\\\'\n])*\'|"((?:\\.|[^\\"\n])*)"', re.S)
    return [m.group(1) for m in token.finditer(code) if m.group(1) is not None]


def sources(root, folders):
    for folder in folders:
        for directory, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    yield os.path.join(directory, name)


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    lupdate, ts_path, root, folders = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        extracted_path = os.path.join(scratch, "extracted.ts")
        subprocess.run([lupdate, "-silent", "-no-obsolete", "-source-language", "ja", "-target-language", "en",
                        *[os.path.join(root, f) for f in folders], "-ts", extracted_path], check=True)
        extracted = messages(extracted_path)
    kept = messages(ts_path)
    if not extracted:
        problems.append("lupdate found no texts at all")
    for (context, source) in sorted(extracted):
        translation = kept.get((context, source))
        where = f"{context}: {source!r}"
        if translation is None:
            problems.append(f"{where}: not in {os.path.basename(ts_path)}")
            continue
        english = "".join(translation.itertext())
        if translation.get("type") in SKIPPED_TYPES or not english:
            problems.append(f"{where}: translation not finished")
        elif JAPANESE.search(english):
            problems.append(f"{where}: translation {english!r} is not English")
        elif sorted(MARKER.findall(english)) != sorted(MARKER.findall(source)):
            problems.append(f"{where}: translation {english!r} does not keep the markers")

    extracted_sources = {source for (_, source) in extracted}
    for path in sources(root, folders):
        for literal in string_literals(path):
            if JAPANESE.search(literal) and literal not in extracted_sources:
                problems.append(f"{os.path.relpath(path, root)}: {literal!r} is shown untranslated")

    for problem in problems:
        print(problem)
    if problems:
        sys.exit(1)
    print(f"{len(extracted)} texts, all translated")


if __name__ == "__main__":
    main()
