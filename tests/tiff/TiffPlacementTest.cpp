// SPDX-License-Identifier: GPL-2.0-or-later
// Where new image data goes: into the old blocks' space in their order, the
// directories after the data moving with its end, or, where something we
// cannot follow lies after it, to the end of the file.

#include "engine/tiff/TiffImage.h"
#include "engine/tiff/TiffWriter.h"
#include "tests/tiff/TiffBytes.h"

#include <gtest/gtest.h>

namespace {

using tifftest::TiffBytes;

// A grey 8-bit LZW picture of 4 x 4 in two strips of 10 bytes each, right
// after the header, with a value (the description) after the directory.
TiffBytes twoStrips()
{
    TiffBytes t;
    const std::uint32_t first = t.data(std::vector<std::uint8_t>(10, 0xA1));
    const std::uint32_t second = t.data(std::vector<std::uint8_t>(10, 0xB2));
    t.entry(256, 4, {4}).entry(257, 4, {4}).entry(258, 3, {8}).entry(259, 3, {5}).entry(262, 3, {1});
    t.entry(273, 4, {first, second}).entry(278, 4, {2}).entry(279, 4, {10, 10});
    t.bytesEntry(270, 2, {'a', ' ', 'd', 'e', 's', 'c', 'r', 'i', 'p', 't', 'i', 'o', 'n', 0});
    return t;
}

struct Placed {
    std::vector<std::uint8_t> bytes;
    tiffile::TiffImage reread;
};

Placed place(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t> first, std::vector<std::uint8_t> second)
{
    tiffile::TiffImage image = tiffile::readTiff(file);
    image.newBlocks.push_back({0, 0, std::move(first)});
    image.newBlocks.push_back({0, 1, std::move(second)});
    Placed placed;
    placed.bytes = tiffile::EncodedTiff(image).bytes();
    placed.reread = tiffile::readTiff(placed.bytes);
    return placed;
}

std::vector<std::uint8_t> blockData(const Placed& placed, std::size_t i)
{
    const tiffile::Block& block = placed.reread.pages[0].blocks[i];
    return {placed.bytes.begin() + std::ptrdiff_t(block.offset),
            placed.bytes.begin() + std::ptrdiff_t(block.offset + block.bytes)};
}

std::string description(const tiffile::TiffImage& image)
{
    const tiffile::Entry* entry = image.structure.images[0].find(270);
    return {image.file.begin() + std::ptrdiff_t(entry->valueAt),
            image.file.begin() + std::ptrdiff_t(entry->valueAt + entry->count - 1)};
}

TEST(TiffPlacement, GrownDataPushesTheDirectoryAfterItAlong)
{
    const std::vector<std::uint8_t> file = twoStrips().bytes();
    const Placed placed = place(file, std::vector<std::uint8_t>(13, 0xC3), std::vector<std::uint8_t>(9, 0xD4));
    EXPECT_EQ(placed.bytes.size(), file.size() + 2);
    EXPECT_EQ(placed.reread.pages[0].blocks[0].offset, 8u);
    EXPECT_EQ(placed.reread.pages[0].blocks[1].offset, 21u);
    EXPECT_EQ(blockData(placed, 0), std::vector<std::uint8_t>(13, 0xC3));
    EXPECT_EQ(blockData(placed, 1), std::vector<std::uint8_t>(9, 0xD4));
    EXPECT_EQ(placed.reread.structure.images[0].offset, 28u + 2);
    EXPECT_EQ(description(placed.reread), "a description");
}

TEST(TiffPlacement, ShrunkDataPullsTheDirectoryBack)
{
    const std::vector<std::uint8_t> file = twoStrips().bytes();
    const Placed placed = place(file, std::vector<std::uint8_t>(6, 0xC3), std::vector<std::uint8_t>(5, 0xD4));
    EXPECT_EQ(placed.bytes.size(), file.size() - 9);
    EXPECT_EQ(placed.reread.pages[0].blocks[1].offset, 14u);
    EXPECT_EQ(description(placed.reread), "a description");
    // Given their old sizes back, the blocks make the old file again.
    const Placed back = place(placed.bytes, std::vector<std::uint8_t>(10, 0xA1), std::vector<std::uint8_t>(10, 0xB2));
    EXPECT_TRUE(back.bytes == file);
}

// Bytes after the directory that nothing we know points at may be pointed at
// by something we do not know: they stay where they are, and data that no
// longer fits its place goes to the end of the file.
TEST(TiffPlacement, UnknownBytesAfterTheDataStayPut)
{
    const std::vector<std::uint8_t> junk(16, 0xEE);
    const std::vector<std::uint8_t> file = twoStrips().trailer(junk).bytes();
    const Placed placed = place(file, std::vector<std::uint8_t>(13, 0xC3), std::vector<std::uint8_t>(9, 0xD4));
    ASSERT_EQ(placed.bytes.size(), file.size() + 9);
    EXPECT_EQ(placed.reread.structure.images[0].offset, 28u);
    EXPECT_TRUE(std::equal(junk.begin(), junk.end(), placed.bytes.begin() + std::ptrdiff_t(file.size() - junk.size())));
    EXPECT_EQ(placed.reread.pages[0].blocks[0].offset, 8u);
    EXPECT_EQ(placed.reread.pages[0].blocks[1].offset, file.size());
    // The first block takes the space the second left, so a later run finds it whole.
    EXPECT_EQ(placed.reread.pages[0].blocks[0].bytes, 20u);
    EXPECT_TRUE(
        std::equal(placed.bytes.begin() + 8 + 13, placed.bytes.begin() + 28, std::vector<std::uint8_t>(7, 0).begin()));
}

// A maker note may hold offsets of its own: nothing at or after it moves.
TEST(TiffPlacement, AMakerNoteAfterTheDataIsNotMoved)
{
    TiffBytes t = twoStrips();
    t.bytesEntry(37500, 7, std::vector<std::uint8_t>(12, 0x4D));
    const std::vector<std::uint8_t> file = t.bytes();
    const std::size_t note = tiffile::readTiff(file).structure.images[0].find(37500)->valueAt;
    const Placed placed = place(file, std::vector<std::uint8_t>(13, 0xC3), std::vector<std::uint8_t>(9, 0xD4));
    EXPECT_EQ(placed.reread.structure.images[0].find(37500)->valueAt, note);
    EXPECT_EQ(placed.reread.pages[0].blocks[1].offset, file.size());
}

} // namespace
