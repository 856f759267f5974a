// SPDX-License-Identifier: GPL-2.0-or-later
// Metafile text bytes in the font's code page, made safe for XML.

#include "engine/metafile/TextDecoding.h"

#include <gtest/gtest.h>

namespace {

// One decoding case: the raw bytes, the charset number passed to textToXml, and the exact UTF-8
// string expected.
struct TextCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::uint8_t charset;
    std::string expected;
};

class TextDecodingTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextDecodingTest, DecodesToUtf8Xml)
{
    EXPECT_EQ(metafile::textToXml(GetParam().bytes, GetParam().charset), GetParam().expected);
}

// Charset 0 turns 0xE9 into a two-byte UTF-8 character, and charset 128 reads byte pairs as one
// character. XML specials become entities, and control bytes, NUL included, vanish. A lone lead
// byte at the end becomes "?", and charset 2 maps 0xB0 to the code point of the same value.
INSTANTIATE_TEST_SUITE_P(Cases, TextDecodingTest,
                         testing::Values(TextCase{"ansi", {'A', 'b', 0xE9}, 0, "Ab\xC3\xA9"},
                                         TextCase{"shiftJis", {0x95, 0x5C, 0x2E, 'b'}, 128, "表.b"},
                                         TextCase{"xmlSpecials", {'<', '&', '>', '"'}, 0, "&lt;&amp;&gt;&quot;"},
                                         TextCase{"controlsDropped", {'a', 0x01, 0x00, 'b'}, 0, "ab"},
                                         TextCase{"brokenShiftJis", {'a', 0x81}, 128, "a?"},
                                         TextCase{"symbolKeepsBytes", {0x61, 0xB0}, 2, "a\xC2\xB0"}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
