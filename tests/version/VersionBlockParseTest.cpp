// SPDX-License-Identifier: GPL-2.0-or-later
// The block's byte layout read from memory: what is accepted and what is refused.

#include "platform/version/VersionInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string_view>

namespace {

using namespace platform::version;

// Builds a header followed by the string table. declaredStringBytes may differ from the real table
// size, which lets a test declare more bytes than are present. The fixed product version words
// split into 16-bit halves: 0x00010004 gives 1 and 4, and 0x0003000B gives 3 and 11, which
// ReadsFixedPartAndPairs expects as 1.4.3.11.
std::vector<std::byte> block(const std::string& strings, std::uint32_t declaredStringBytes)
{
    BlockHeader header{};
    std::memcpy(header.magic, blockMagic, magicSize);
    header.stringBytes = declaredStringBytes;
    header.language = 0x0411;
    header.codePage = 65001;
    header.fixed.signature = fixedSignature;
    header.fixed.productVersionMS = 0x00010004;
    header.fixed.productVersionLS = 0x0003000B;
    std::vector<std::byte> bytes(sizeof header + strings.size());
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, strings.data(), strings.size());
    return bytes;
}

// This overload declares exactly the number of bytes the table holds.
std::vector<std::byte> block(const std::string& strings)
{
    return block(strings, static_cast<std::uint32_t>(strings.size()));
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// A string table: each piece followed by its NUL.
std::string table(std::initializer_list<std::string_view> pieces)
{
    std::string out;
    for (std::string_view piece : pieces) {
        out += piece;
        out += '\0';
    }
    return out;
}

TEST(VersionBlockParse, ReadsFixedPartAndPairs)
{
    const auto info = parseVersionBlock(block(table({"FileVersion", "1.4.3.11", "ProductName", ""})));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(productVersion(info->fixed), (VersionNumbers{1, 4, 3, 11}));
    EXPECT_EQ(info->strings, (Pairs{{"FileVersion", "1.4.3.11"}, {"ProductName", ""}}));
}

TEST(VersionBlockParse, StringTableEndsAtEmptyKeyOrCutPair)
{
    // An empty key stops parsing, so the pair B, 2 that follows it is ignored. A pair whose key or
    // value lacks its closing NUL is dropped, but the complete pairs before it are kept. An empty
    // table yields no pairs and still parses.
    const std::pair<std::string, Pairs> cases[] = {
        {table({}), {}},
        {table({"A", "1", "", "B", "2"}), {{"A", "1"}}}, // an empty key ends the table
        {table({"A", "1", "B"}) + "2", {{"A", "1"}}},    // a value without its NUL
        {table({"A", "1"}) + "B", {{"A", "1"}}},         // a key without its NUL
    };
    for (const auto& [strings, pairs] : cases) {
        const auto info = parseVersionBlock(block(strings));
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->strings, pairs);
    }
}

TEST(VersionBlockParse, RefusesMalformedBlocks)
{
    const std::string strings = table({"A", "1"});
    const std::vector<std::byte> good = block(strings);

    std::vector<std::byte> badMagic = good;
    badMagic[0] = std::byte{'X'};
    std::vector<std::byte> badSignature = good;
    // Zeroing the first byte of the fixed part corrupts its signature, while the magic stays
    // intact.
    badSignature[offsetof(BlockHeader, fixed)] = std::byte{0};

    // Rows cover each way a block is refused: no bytes at all, a header one byte short, bad magic,
    // a bad signature, a table declared one byte longer than the bytes present, and a declared
    // size of 0xFFFFFFFF, far beyond them.
    const std::pair<const char*, std::vector<std::byte>> cases[] = {
        {"empty", {}},
        {"shortHeader", std::vector<std::byte>(good.begin(), good.begin() + sizeof(BlockHeader) - 1)},
        {"magic", badMagic},
        {"signature", badSignature},
        {"tableOverrun", block(strings, static_cast<std::uint32_t>(strings.size() + 1))},
        {"hugeTable", block(strings, 0xFFFFFFFFu)},
    };
    // The row name is streamed into the failure message, so a failure shows which case it came
    // from.
    for (const auto& [name, bytes] : cases)
        EXPECT_EQ(parseVersionBlock(bytes), std::nullopt) << name;
}

} // namespace
