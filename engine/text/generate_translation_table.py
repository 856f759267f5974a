#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes the C++ table of English translations from a Qt .ts file.

The .ts file is the one place translations are kept (edited with Qt Linguist,
refreshed by lupdate); programs without Qt read this table instead of a .qm.
Finished translations only: an unfinished, vanished or obsolete one leaves the
Japanese text in place, as Qt's lrelease does.

usage: generate_translation_table.py TS_FILE OUTPUT_CPP
"""

import sys
import xml.etree.ElementTree as ElementTree

SKIPPED_TYPES = {"unfinished", "vanished", "obsolete"}


def text_of(element):
    """The element's text, with <byte value="x9"/> entries as their characters."""
    parts = [element.text or ""]
    for child in element:
        if child.tag == "byte":
            value = child.get("value", "")
            parts.append(chr(int(value[1:], 16) if value.startswith("x") else int(value)))
        parts.append(child.tail or "")
    return "".join(parts)


def finished_translations(ts_path):
    entries = {}
    for context in ElementTree.parse(ts_path).getroot().iter("context"):
        name = text_of(context.find("name"))
        for message in context.iter("message"):
            translation = message.find("translation")
            if message.get("numerus") == "yes" or translation is None:
                continue
            if translation.get("type") in SKIPPED_TYPES:
                continue
            english = text_of(translation)
            if not english:
                continue
            key = (name, text_of(message.find("source")))
            if key in entries and entries[key] != english:
                sys.exit(f"{ts_path}: two translations of {key!r}")
            entries[key] = english
    return entries


def cpp_literal(text):
    out = ['"']
    for char in text:
        if char in '"\\':
            out.append("\\" + char)
        elif ord(char) < 0x20 or ord(char) == 0x7F:
            out.append(f"\\{ord(char):03o}")  # octal: never swallows a following digit
        else:
            out.append(char)  # the file is UTF-8, as the sources are
    return "".join(out) + '"'


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    ts_path, output_path = sys.argv[1:]
    entries = finished_translations(ts_path)
    keys = sorted(entries, key=lambda k: (k[0].encode("utf-8"), k[1].encode("utf-8")))
    lines = [
        f"// Generated from {ts_path.split('/')[-1]} by generate_translation_table.py; edit the .ts file instead.",
        '#include "engine/text/TranslationTable.h"',
        "",
        "namespace text {",
        "",
        "namespace {",
        "",
        "constexpr Translation kEnglish[] = {",
    ]
    for context, source in keys:
        lines.append(f"    {{{cpp_literal(context)}, {cpp_literal(source)}, {cpp_literal(entries[(context, source)])}}},")
    lines.append("    {{}, {}, {}}, // an array may not be empty")
    lines += [
        "};",
        "",
        "} // namespace",
        "",
        "std::span<const Translation> englishTranslations()",
        "{",
        "    return std::span<const Translation>(kEnglish).first(std::size(kEnglish) - 1);",
        "}",
        "",
        "} // namespace text",
        "",
    ]
    with open(output_path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    main()
