// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/TextDecoding.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>

namespace metafile {

namespace {

// Stands for each lone surrogate in decodeUtf16.
constexpr char32_t kReplacement = 0xFFFD;

// One byte below 0x80, two below 0x800, three below 0x10000, else four: U+00E9 gives C3 A9.
std::string utf8Of(char32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// Decodes one character from the front of `in` (at most 4 bytes, the longest
// character of the code pages in use); 0 bytes taken when it does not decode.
std::pair<char32_t, std::size_t> decodeOne(iconv_t cd, std::span<const std::uint8_t> in)
{
    // Tries prefixes of one to four bytes until one converts to a whole character; a two-byte
    // CP932 character fails with EINVAL at one byte and converts at two.
    for (std::size_t take = 1; take <= std::min<std::size_t>(4, in.size()); ++take) {
        std::array<char, 4> from{};
        std::copy_n(in.begin(), take, from.begin());
        std::array<unsigned char, 16> to{}; // UTF-32LE
        char* inPtr = from.data();
        std::size_t inLeft = take;
        char* outPtr = reinterpret_cast<char*>(to.data());
        std::size_t outLeft = to.size();
        // Resets the converter's shift state so that each attempt starts afresh.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // All taken bytes must be consumed and at least one 4-byte UTF-32LE unit written; the
        // first unit is assembled little-endian.
        if (r != static_cast<std::size_t>(-1) && inLeft == 0 && to.size() - outLeft >= 4)
            return {char32_t(to[0] | (to[1] << 8) | (to[2] << 16) | (char32_t(to[3]) << 24)), take};
        // EINVAL means the prefix is incomplete, so a longer one is tried; any other error ends
        // the search.
        if (r == static_cast<std::size_t>(-1) && errno != EINVAL)
            break; // EILSEQ: no character starts here
    }
    // Zero bytes taken tells the caller that no prefix decoded.
    return {0, 0};
}

// The Windows core fonts whose glyphs 3..97 are ASCII 0x20..0x7E.
bool hasStandardOrder(const std::string& face)
{
    // Matches lower-cased prefixes, so "ARIAL" and "Arial Bold" count but a face merely containing
    // "arial" later does not.
    std::string lower;
    for (char c : face)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* core : {"arial", "times new roman", "courier new"})
        if (lower.rfind(core, 0) == 0)
            return true;
    return false;
}

} // namespace

const char* codePageOfCharset(std::uint8_t charset)
{
    // Any set not listed, including 0, falls back to CP1252.
    switch (charset) {
    case 2: // symbol fonts keep their byte values; the font maps them
        return "ISO-8859-1";
    case 77:
        return "MACINTOSH";
    case 128:
        return "CP932";
    case 129:
        return "CP949";
    case 130:
        return "JOHAB";
    case 134:
        return "GBK";
    case 136:
        return "BIG5";
    case 161:
        return "CP1253";
    case 162:
        return "CP1254";
    case 163:
        return "CP1258";
    case 177:
        return "CP1255";
    case 178:
        return "CP1256";
    case 186:
        return "CP1257";
    case 204:
        return "CP1251";
    case 222:
        return "CP874";
    case 238:
        return "CP1250";
    case 255:
        return "CP437";
    default:
        return "CP1252";
    }
}

std::vector<TextChar> decodeBytes(std::span<const std::uint8_t> bytes, std::uint8_t charset, bool symbolFont)
{
    std::vector<TextChar> chars;
    chars.reserve(bytes.size());
    // Symbol fonts bypass iconv: each byte is its own code and takes one unit.
    if (symbolFont) {
        for (std::uint8_t b : bytes)
            chars.push_back({b, 1});
        return chars;
    }
    iconv_t cd = iconv_open("UTF-32LE", codePageOfCharset(charset));
    // An unknown code page falls back to CP1252; if even that cannot open, ASCII bytes pass and
    // all others become '?'.
    if (cd == reinterpret_cast<iconv_t>(-1))
        cd = iconv_open("UTF-32LE", "CP1252");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        for (std::uint8_t b : bytes)
            chars.push_back({b < 0x80 ? char32_t(b) : char32_t('?'), 1});
        return chars;
    }
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto [code, taken] = decodeOne(cd, bytes.subspan(at));
        // Only the one undecodable byte is skipped, so decoding picks up again at the next byte.
        if (taken == 0) {
            chars.push_back({'?', 1});
            ++at;
        } else {
            chars.push_back({code, taken});
            at += taken;
        }
    }
    // Only this path opens a converter, so only it closes one.
    iconv_close(cd);
    return chars;
}

std::vector<TextChar> decodeUtf16(std::span<const std::uint8_t> bytes, bool symbolFont)
{
    std::vector<TextChar> chars;
    // An odd trailing byte makes no unit and is ignored.
    const std::size_t units = bytes.size() / 2;
    const auto unit = [&](std::size_t i) { return char32_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)); };
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t u = unit(i);
        // A high surrogate followed by a low one combines into one character of 2 units: D83D DE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000) {
            chars.push_back({0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00), 2});
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            chars.push_back({kReplacement, 1});
        } else if (symbolFont && u >= 0xF020 && u <= 0xF0FF) {
            chars.push_back({u - 0xF000, 1});
        } else {
            chars.push_back({u, 1});
        }
    }
    return chars;
}

std::vector<TextChar> decodeGlyphIndices(std::span<const std::uint8_t> bytes, const std::string& face)
{
    constexpr unsigned kFirstAscii = 3; // glyph 3 is the space
    constexpr unsigned kLastAscii = 97; // glyph 97 the tilde
    const bool named = hasStandardOrder(face);
    std::vector<TextChar> chars;
    // Two bytes per index, little-endian; an odd trailing byte is ignored.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const unsigned index = bytes[i] | (bytes[i + 1] << 8);
        const bool ascii = named && index >= kFirstAscii && index <= kLastAscii;
        // Index 3 gives 0x20, 36 gives 0x41 and 97 gives 0x7E; other indices, and every index of
        // another face, give 0, which draws nothing.
        chars.push_back({ascii ? char32_t(0x20 + index - kFirstAscii) : char32_t(0), 1});
    }
    return chars;
}

std::string escapeXml(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            // Bytes below 0x20 other than tab are dropped; bytes from 0x80 up, which belong to
            // UTF-8 sequences, pass unchanged because the test is on the unsigned value.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
                out += c;
        }
    }
    return out;
}

std::string xmlOfChar(char32_t c)
{
    // XML 1.0 has no place for control characters, surrogates or U+FFFE/FFFF.
    if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c < 0xE000) || c == 0xFFFE || c == 0xFFFF || c > 0x10FFFF)
        return "";
    return escapeXml(utf8Of(c));
}

std::string textToXml(std::span<const std::uint8_t> bytes, std::uint8_t charset)
{
    std::string xml;
    // Decodes as a non-symbol font; each character's unit count is not used here.
    for (const TextChar& c : decodeBytes(bytes, charset, false))
        xml += xmlOfChar(c.code);
    return xml;
}

} // namespace metafile
