// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/WmfText.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace metafile {

const char* codePageOfCharset(std::uint8_t charset)
{
    switch (charset) {
    case 2: // symbol fonts keep their byte values; the font maps them
        return "ISO-8859-1";
    case 128:
        return "CP932";
    case 129:
        return "CP949";
    case 134:
        return "GBK";
    case 136:
        return "BIG5";
    case 161:
        return "CP1253";
    case 162:
        return "CP1254";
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
        // Any charset not listed is decoded as CP1252.
        return "CP1252";
    }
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
        default:
            // Bytes from 0x80 up, which form UTF-8 sequences, pass through because of the unsigned
            // cast. Control characters are dropped, except tab.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
                out += c;
        }
    }
    return out;
}

std::string textToXml(std::span<const std::uint8_t> bytes, std::uint8_t charset)
{
    iconv_t cd = iconv_open("UTF-8", codePageOfCharset(charset));
    if (cd == reinterpret_cast<iconv_t>(-1))
        cd = iconv_open("UTF-8", "CP1252");
    std::string utf8;
    if (cd == reinterpret_cast<iconv_t>(-1))
        return utf8;

    std::vector<char> in(bytes.begin(), bytes.end());
    // Four output bytes per input byte, plus 16, leaves room for most conversions. If the output
    // is still too large, E2BIG sends the loop back to empty the buffer again.
    std::vector<char> out(in.size() * 4 + 16);
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    while (inLeft > 0) {
        char* outPtr = out.data();
        std::size_t outLeft = out.size();
        const std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // Whatever was converted before a stop is kept, even when the stop is an error.
        utf8.append(out.data(), static_cast<std::size_t>(outPtr - out.data()));
        if (r == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: one byte that does not decode.
            utf8 += '?';
            ++inPtr;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    // Escaping comes after conversion so that it acts on the decoded characters.
    return escapeXml(utf8);
}

} // namespace metafile
