// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Text of a metafile's text records made into characters: bytes in the code
// page of the font's character set (Windows metafiles, the enhanced metafile's
// 8-bit records), UTF-16 (the enhanced metafile's wide records) or glyph
// indices. Each character remembers how many of the record's units (bytes,
// UTF-16 units, glyphs) it took, because the record's spacing array gives one
// advance per unit.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace metafile {

struct TextChar {
    char32_t code = 0;     // 0: nothing to draw (an index we cannot name)
    std::size_t units = 1; // the record's units it took
};

// The iconv name of the code page for a LOGFONT character set.
const char* codePageOfCharset(std::uint8_t charset);

// Bytes in the charset's code page; an undecodable byte becomes '?'. In a font
// with its own symbol encoding each byte is the font's character code.
std::vector<TextChar> decodeBytes(std::span<const std::uint8_t> bytes, std::uint8_t charset, bool symbolFont);

// UTF-16 units, little-endian; a lone surrogate becomes U+FFFD. A symbol
// font's codes written at U+F020..U+F0FF (as Windows keeps them) become the
// font's character codes.
std::vector<TextChar> decodeUtf16(std::span<const std::uint8_t> bytes, bool symbolFont);

// Glyph indices (16 bits each) of the face the record named. Only the faces
// whose first glyphs follow the standard Macintosh order for printable ASCII
// (the Windows core fonts) can be named; other indices stay unnamed.
std::vector<TextChar> decodeGlyphIndices(std::span<const std::uint8_t> bytes, const std::string& face);

// One character as UTF-8, escaped for XML; control characters give "".
std::string xmlOfChar(char32_t c);

// Bytes decoded as above, as one XML text (control characters dropped).
std::string textToXml(std::span<const std::uint8_t> bytes, std::uint8_t charset);

// Escapes a UTF-8 string for an XML attribute or text node.
std::string escapeXml(const std::string& text);

} // namespace metafile
