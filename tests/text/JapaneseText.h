// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Finds Japanese writing in UTF-8 text: kana, CJK ideographs, Japanese
// punctuation and full-width forms.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace texttest {

inline bool isJapanese(char32_t c)
{
    return (c >= 0x3000 && c <= 0x30FF)       // punctuation, hiragana, katakana
           || (c >= 0x31F0 && c <= 0x31FF)    // katakana phonetic extensions
           || (c >= 0x3400 && c <= 0x4DBF)    // CJK extension A
           || (c >= 0x4E00 && c <= 0x9FFF)    // CJK unified ideographs
           || (c >= 0xF900 && c <= 0xFAFF)    // CJK compatibility ideographs
           || (c >= 0xFF00 && c <= 0xFFEF)    // half-width and full-width forms
           || (c >= 0x20000 && c <= 0x3FFFF); // CJK extensions B and on
}

// The first line of `text` that holds a Japanese character; nothing when none does.
inline std::optional<std::string> firstJapaneseLine(std::string_view text)
{
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n')
            lineStart = i + 1;
        const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? byte : byte & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (isJapanese(c)) {
            const std::size_t lineEnd = text.find('\n', i);
            return std::string(
                text.substr(lineStart, lineEnd == std::string_view::npos ? lineEnd : lineEnd - lineStart));
        }
        i += length;
    }
    return std::nullopt;
}

} // namespace texttest
