// SPDX-License-Identifier: GPL-2.0-or-later
// Reading BMP files: header checks before allocation, classification of the
// pixel layouts, palettes, offsets, RLE streams and file access errors.

#include "BmpBytes.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/Draw.h"
#include "engine/graphics/Errors.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

using namespace graphics;
using bmptest::bmpBytes;
using bmptest::BmpFields;

namespace {

// A 2x2 24-bit picture, bottom row first: blue, green / red, white.
BmpFields plain24()
{
    // Default fields give a 40-byte header and a 2 × 2 24-bit picture. Each 6-byte row is padded
    // to 8, and bytes are stored blue, green, red.
    BmpFields f;
    f.pixels = {255, 0, 0,   0,   255, 0,   0, 0,  // bottom: blue, green, padding
                0,   0, 255, 255, 255, 255, 0, 0}; // top: red, white, padding
    return f;
}

// edit stays null for cases that only change fields. Otherwise it reworks the bytes after
// encoding.
struct Refusal {
    const char* name;
    BmpFields fields;
    void (*edit)(std::vector<std::uint8_t>&) = nullptr; // applied to the built file
};

// Takes f by value, so each case changes its own copy. A function pointer admits only capture-less
// lambdas, which is all the cases need.
BmpFields with(BmpFields f, void (*change)(BmpFields&))
{
    change(f);
    return f;
}

} // namespace

TEST(BmpDecode, ZeroBytesGiveAnEmptyDeviceBitmap)
{
    // Empty input is not an error: it yields an empty bitmap in Device format.
    const Bitmap b = decodeBmp({});
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(b.pixelFormat(), PixelFormat::Device);
}

TEST(BmpDecode, PictureWithoutPixelsIsZeroByZero)
{
    BmpFields f;
    f.width = 0;
    f.height = 2000000000; // rows of no width: nothing to walk
    // With zero width the decoder returns 0 × 0 whatever the height, and keeps the 24-bit format.
    const Bitmap b = decodeBmp(bmpBytes(f));
    EXPECT_EQ(b.width(), 0);
    EXPECT_EQ(b.height(), 0);
    EXPECT_EQ(b.pixelFormat(), PixelFormat::Bit24);
}

TEST(BmpDecode, ReadsBottomUpAndTopDownRows)
{
    // With a positive height the first stored row is the bottom, so y = 0 reads the second stored
    // row: red, then white.
    const Bitmap up = decodeBmp(bmpBytes(plain24()));
    EXPECT_EQ(up.pixel(0, 0), rgb(255, 0, 0));
    EXPECT_EQ(up.pixel(1, 0), rgb(255, 255, 255));
    EXPECT_EQ(up.pixel(0, 1), rgb(0, 0, 255));
    EXPECT_EQ(up.pixel(1, 1), rgb(0, 255, 0));

    BmpFields f = plain24();
    // A negative height means top-down storage, so the first stored row becomes y = 0.
    f.height = -2;
    const Bitmap down = decodeBmp(bmpBytes(f));
    EXPECT_EQ(down.pixel(0, 0), rgb(0, 0, 255));
    EXPECT_EQ(down.pixel(0, 1), rgb(255, 0, 0));
}

// Pixels that end before the header says they do: a failed read (shown as an
// error), not a picture the reader refuses (shown as an unsupported format).
TEST(BmpDecode, PixelsCutShortAreAReadError)
{
    // Nine bytes hold the first 8-byte row and one byte more. The shortfall is reported as
    // EReadError, not EInvalidGraphic.
    const std::vector<std::uint8_t> cut = bmpBytes(with(plain24(), [](BmpFields& f) { f.pixels.resize(9); }));
    EXPECT_THROW(decodeBmp(cut), EReadError);
}

TEST(BmpDecode, RefusesWhatItCannotReadFaithfully)
{
    // Every case must end in EInvalidGraphic. They cover bad magic, headers, depths, planes, sign
    // and range of sizes, compressions that don't fit the depth, offsets outside the file or
    // header, sizes the file cannot hold, and masks that don't fit. The "huge size" cases are
    // refused from the header before any pixel memory is allocated, for example 3e6 × 2e6 × 3
    // bytes against a file of a few dozen bytes.
    const Refusal cases[] = {
        {"not BM", plain24(), [](std::vector<std::uint8_t>& b) { b[1] = 'A'; }},
        {"cut inside the header", plain24(), [](std::vector<std::uint8_t>& b) { b.resize(30); }},
        {"header size 66", with(plain24(), [](BmpFields& f) { f.headerSize = 66; })},
        {"depth 3", with(plain24(), [](BmpFields& f) { f.bitsPerPixel = 3; })},
        {"depth 64", with(plain24(), [](BmpFields& f) { f.bitsPerPixel = 64; })},
        {"two planes", with(plain24(), [](BmpFields& f) { f.planes = 2; })},
        {"negative width", with(plain24(), [](BmpFields& f) { f.width = -2; })},
        {"height INT_MIN", with(plain24(), [](BmpFields& f) { f.height = INT_MIN; })},
        {"unknown compression", with(plain24(), [](BmpFields& f) { f.compression = 7; })},
        {"JPEG", with(plain24(), [](BmpFields& f) { f.compression = 4; })},
        {"PNG", with(plain24(), [](BmpFields& f) { f.compression = 5; })},
        {"bit fields on 24 bits", with(plain24(),
                                       [](BmpFields& f) {
                                           f.compression = 3;
                                           f.masks = {0xFF0000, 0xFF00, 0xFF};
                                       })},
        {"RLE8 on 24 bits", with(plain24(), [](BmpFields& f) { f.compression = 1; })},
        {"offset past the end", with(plain24(), [](BmpFields& f) { f.pixelOffset = 4000; }),
         [](std::vector<std::uint8_t>& b) { b.resize(200); }},
        {"offset inside the header", with(plain24(), [](BmpFields& f) { f.pixelOffset = 20; })},
        {"huge size, small file", with(plain24(),
                                       [](BmpFields& f) {
                                           f.width = 3000000;
                                           f.height = 2000000;
                                       })},
        {"row wider than 2 GiB", with(plain24(),
                                      [](BmpFields& f) {
                                          // INT_MAX pixels at 3 bytes each make a single row of
                                          // about 6 GiB.
                                          f.width = INT_MAX;
                                          f.height = 1;
                                      })},
        {"RLE claiming a huge picture", with(plain24(),
                                             [](BmpFields& f) {
                                                 f.bitsPerPixel = 8;
                                                 f.compression = 1;
                                                 f.width = 60000;
                                                 f.height = 60000;
                                                 f.palette = {0};
                                                 f.pixels = {0, 1};
                                             })},
        {"RLE top-down", with(plain24(),
                              [](BmpFields& f) {
                                  f.bitsPerPixel = 8;
                                  f.compression = 1;
                                  f.height = -2;
                                  f.palette = {0};
                                  f.pixels = {0, 1};
                              })},
        {"OS/2 Huffman", with(plain24(),
                              [](BmpFields& f) {
                                  // With a 64-byte header, compression 3 on 1-bit pixels is
                                  // refused, while the same value on 16 bits means bit fields.
                                  f.headerSize = 64;
                                  f.bitsPerPixel = 1;
                                  f.compression = 3;
                              })},
        {"scattered mask", with(plain24(),
                                [](BmpFields& f) {
                                    f.bitsPerPixel = 16;
                                    f.compression = 3;
                                    f.masks = {0x7C00, 0x0505, 0x001F};
                                })},
        {"mask beyond 16 bits", with(plain24(),
                                     [](BmpFields& f) {
                                         f.bitsPerPixel = 16;
                                         f.compression = 3;
                                         f.masks = {0x7C000, 0x03E0, 0x001F};
                                     })},
    };
    // Each case is encoded, then edited if it has an edit.
    for (const Refusal& c : cases) {
        std::vector<std::uint8_t> bytes = bmpBytes(c.fields);
        if (c.edit)
            c.edit(bytes);
        // The case name is streamed into the message, so a failure says which case passed
        // unexpectedly.
        EXPECT_THROW(decodeBmp(bytes), EInvalidGraphic) << c.name;
    }
}

TEST(BmpDecode, RefusalCarriesTheUsersMessage)
{
    try {
        // BM followed by one byte, cut far inside the header.
        decodeBmp(std::vector<std::uint8_t>{'B', 'M', 0});
        FAIL();
    } catch (const EInvalidGraphic& e) {
        // what() carries the exact message text shown to users, not an internal description.
        EXPECT_STREQ(e.what(), "ビットマップイメージが不正です");
    }
}

TEST(BmpDecode, ClassifiesLayoutsByDepthAndMasks)
{
    struct Case {
        std::uint16_t depth;
        std::uint32_t compression;
        std::vector<std::uint32_t> masks;
        PixelFormat expected;
    };
    // 16 bits without masks read as Bit15. 5-6-5 masks in either channel order read as Bit16.
    // Every other mask set, including 8-8-8 masks on 32 bits, is Custom.
    const Case cases[] = {
        {16, 0, {}, PixelFormat::Bit15},
        {16, 3, {0xF800, 0x07E0, 0x001F}, PixelFormat::Bit16},
        {16, 3, {0x001F, 0x07E0, 0xF800}, PixelFormat::Bit16}, // blue and red swapped, still 5-6-5
        {16, 3, {0x7C00, 0x03E0, 0x001F}, PixelFormat::Custom},
        {16, 3, {0x0F00, 0x00F0, 0x000F}, PixelFormat::Custom},
        {32, 0, {}, PixelFormat::Bit32},
        {32, 3, {0xFF0000, 0xFF00, 0xFF}, PixelFormat::Custom},
        {32, 3, {0x3FF00000, 0x000FFC00, 0x3FF}, PixelFormat::Custom},
    };
    for (const Case& c : cases) {
        BmpFields f;
        f.width = 1;
        f.height = 1;
        f.bitsPerPixel = c.depth;
        f.compression = c.compression;
        f.masks = c.masks;
        // Four bytes of all ones: one pixel of up to 32 bits, padded to 4 bytes.
        f.pixels.assign(4, 0xFF);
        const Bitmap b = decodeBmp(bmpBytes(f));
        // The formats are compared as ordinals so that a failure prints numbers.
        EXPECT_EQ(ordinal(b.pixelFormat()), ordinal(c.expected)) << c.depth << " bits, masks " << c.masks.size();
        if (!c.masks.empty()) {
            EXPECT_EQ(b.masks().red, c.masks[0]);
            EXPECT_EQ(b.masks().green, c.masks[1]);
        }
        EXPECT_EQ(b.pixel(0, 0), clWhite) << "all bits set read as white";
    }
}

TEST(BmpDecode, ScalesSixteenBitChannels)
{
    struct Case {
        std::uint16_t value;
        std::vector<std::uint32_t> masks;
        TColor expected;
    };
    // Channels are scaled to 0..255 with rounding. 0x4000 is 16 in the 5-bit red field (bits 10 to
    // 14), and 16 × 255 / 31 ≈ 131.6 rounds to 132. 0x0020 is 1 of 63 in the 6-bit green field,
    // and 255 / 63 ≈ 4.05 gives 4.
    const Case cases[] = {
        {0x7C00, {}, rgb(255, 0, 0)},                     // 5-bit 31 reads 255
        {0x4000, {}, rgb(132, 0, 0)},                     // 16 of 31, rounded
        {0x0020, {0xF800, 0x07E0, 0x001F}, rgb(0, 4, 0)}, // 1 of 63
        {0x07E0, {0xF800, 0x07E0, 0x001F}, rgb(0, 255, 0)},
        {0x8000, {}, rgb(0, 0, 0)}, // top bit of 5-5-5 means nothing
    };
    for (const Case& c : cases) {
        BmpFields f;
        f.width = 1;
        f.height = 1;
        f.bitsPerPixel = 16;
        f.compression = c.masks.empty() ? 0 : 3;
        f.masks = c.masks;
        // The value is stored low byte first, followed by two padding bytes.
        f.pixels = {static_cast<std::uint8_t>(c.value), static_cast<std::uint8_t>(c.value >> 8), 0, 0};
        EXPECT_EQ(decodeBmp(bmpBytes(f)).pixel(0, 0), c.expected) << std::hex << c.value;
    }
}

TEST(BmpDecode, PaletteSizesFollowTheFile)
{
    BmpFields f;
    f.width = 4;
    f.height = 1;
    f.bitsPerPixel = 8;
    f.pixels = {0, 1, 2, 3};

    f.coloursUsed = 2; // short table: index 2 and 3 read black
    f.palette = {0xFF0000, 0x00FF00};
    Bitmap b = decodeBmp(bmpBytes(f));
    EXPECT_EQ(b.palette().size(), 2u);
    EXPECT_EQ(b.pixel(1, 0), rgb(0, 255, 0));
    EXPECT_EQ(b.pixel(3, 0), clBlack);

    f.coloursUsed = 300; // more than 256 declared and written: the first 256 count
    f.palette.assign(300, 0x123456);
    b = decodeBmp(bmpBytes(f));
    EXPECT_EQ(b.palette().size(), 256u);
    EXPECT_EQ(b.pixel(0, 0), rgb(0x12, 0x34, 0x56));

    // The palette cannot extend past the pixel offset. Three 4-byte entries lie between the
    // palette start and the pixels, so 3 entries are kept.
    f.coloursUsed = 0x7FFFFFFF; // absurd count, bounded by the pixel offset
    f.palette.assign(3, 0x0000FF);
    b = decodeBmp(bmpBytes(f));
    EXPECT_EQ(b.palette().size(), 3u);
    EXPECT_EQ(b.pixel(2, 0), rgb(0, 0, 255));
}

TEST(BmpDecode, ReadsOs2HeadersWithThreeBytePalettes)
{
    BmpFields f;
    // A 12-byte header means 3-byte palette entries. The byte 0x40 (binary 01000000) gives index
    // 0, then index 1, and the row is padded to 4 bytes.
    f.headerSize = 12;
    f.width = 2;
    f.height = 1;
    f.bitsPerPixel = 1;
    f.palette = {0x102030, 0x405060};
    f.pixels = {0x40, 0, 0, 0};
    const Bitmap b = decodeBmp(bmpBytes(f));
    EXPECT_EQ(b.pixelFormat(), PixelFormat::Bit1);
    EXPECT_EQ(b.pixel(0, 0), rgb(0x10, 0x20, 0x30));
    EXPECT_EQ(b.pixel(1, 0), rgb(0x40, 0x50, 0x60));

    BmpFields v2 = f; // the short OS/2 2.x header: 4-byte entries, no compression field
    // Sixteen bytes still selects the OS/2 form, but with 4-byte palette entries.
    v2.headerSize = 16;
    EXPECT_EQ(decodeBmp(bmpBytes(v2)).pixel(1, 0), rgb(0x40, 0x50, 0x60));
}

TEST(BmpDecode, HonoursAPixelOffsetAfterAGap)
{
    BmpFields f = plain24();
    // The pixels start after a zero-filled gap, so the reader must seek to the stated offset
    // rather than read straight after the palette.
    f.pixelOffset = 200;
    EXPECT_EQ(decodeBmp(bmpBytes(f)).pixel(0, 1), rgb(0, 0, 255));
}

TEST(BmpDecode, AcceptsALastRowWithoutPadding)
{
    BmpFields f = plain24();
    // Fourteen bytes: a full 8-byte bottom row and 6 bytes of the top row.
    f.pixels.resize(14); // the top row's two padding bytes are missing
    EXPECT_EQ(decodeBmp(bmpBytes(f)).pixel(1, 0), clWhite);
}

TEST(BmpDecode, Rle8StreamCommands)
{
    BmpFields f;
    f.width = 4;
    f.height = 3;
    f.bitsPerPixel = 8;
    f.compression = 1;
    f.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    // Traced: the bottom row (y = 2) gets red at x = 0..2. The middle row gets green, blue, red at
    // x = 0..2. The delta moves to the top row at x = 3, where only one pixel of the run of 9
    // fits.
    f.pixels = {
        3, 1,             // bottom row: three of index 1
        0, 0,             // end of line
        0, 3, 2, 3, 1, 0, // absolute run of 3 (2, 3, 1), padded to even
        0, 2, 0, 1,       // delta: up 1 -> top row, still x = 3
        9, 2,             // run of 9 clipped at the right edge
        0, 1,             // end of bitmap
    };
    const Bitmap b = decodeBmp(bmpBytes(f));
    const TColor red = rgb(255, 0, 0), green = rgb(0, 255, 0), blue = rgb(0, 0, 255), black = clBlack;
    // The rows are listed top first, matching pixel(x, y).
    const TColor expected[3][4] = {{black, black, black, green}, {green, blue, red, black}, {red, red, red, black}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(b.pixel(x, y), expected[y][x]) << x << "," << y;
}

TEST(BmpDecode, Rle4AlternatesNibbles)
{
    BmpFields f;
    f.width = 6;
    f.height = 1;
    f.bitsPerPixel = 4;
    f.compression = 2;
    f.palette = {0x000000, 0xFF0000, 0x00FF00};
    // A run of 3 with 0x12 alternates nibbles 1, 2, 1. The absolute run of 3 reads nibbles 2, 1, 2
    // from 0x21 0x20, padded to an even byte count.
    f.pixels = {3, 0x12, 0, 3, 0x21, 0x20, 0, 1}; // 1 2 1, then absolute 2 1 2
    const Bitmap b = decodeBmp(bmpBytes(f));
    const TColor red = rgb(255, 0, 0), green = rgb(0, 255, 0);
    const TColor expected[6] = {red, green, red, green, red, green};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(b.pixel(x, 0), expected[x]) << x;
}

TEST(BmpDecode, CutRleStreamLeavesTheRestAtIndexZero)
{
    BmpFields f;
    f.width = 4;
    f.height = 2;
    f.bitsPerPixel = 8;
    f.compression = 1;
    f.palette = {0x0000FF, 0xFF0000};
    // The bottom row (y = 1) gets index 1 at x = 0..1. The cut absolute run gives its one byte to
    // x = 2. Every pixel not reached stays index 0, blue.
    f.pixels = {2, 1, 0, 5, 1}; // absolute run of 5 with only one byte left
    const Bitmap b = decodeBmp(bmpBytes(f));
    EXPECT_EQ(b.pixel(0, 1), rgb(255, 0, 0));
    EXPECT_EQ(b.pixel(2, 1), rgb(255, 0, 0));
    EXPECT_EQ(b.pixel(3, 1), rgb(0, 0, 255));
    EXPECT_EQ(b.pixel(0, 0), rgb(0, 0, 255));
}

TEST(BmpDecode, Os2Rle24CarriesColours)
{
    BmpFields f;
    // Under a 64-byte header, compression 4 is OS/2's 24-bit RLE, whereas under a 40-byte header
    // it is the refused JPEG case.
    f.headerSize = 64;
    f.width = 3;
    f.height = 1;
    f.bitsPerPixel = 24;
    f.compression = 4;
    // The run of 2 repeats the three colour bytes, stored blue first, so 10 20 30 reads as
    // rgb(0x30, 0x20, 0x10).
    f.pixels = {2, 0x10, 0x20, 0x30, 0, 1, 0x40, 0x50, 0x60, 0, 0, 1};
    const Bitmap b = decodeBmp(bmpBytes(f));
    EXPECT_EQ(b.pixelFormat(), PixelFormat::Bit24);
    EXPECT_EQ(b.pixel(1, 0), rgb(0x30, 0x20, 0x10));
    EXPECT_EQ(b.pixel(2, 0), clBlack) << "an absolute run of 1 pixel still needs its own bytes";
}

TEST(BmpDecode, EmbeddedProfileOtherThanSrgbIsRefused)
{
    // A minimal RGB profile whose red primary is sRGB's green.
    std::vector<std::uint8_t> profile(128 + 4 + 12 + 20, 0);
    // ICC profiles store numbers big-endian, unlike the BMP fields.
    const auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            profile[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    std::copy_n("RGB ", 4, profile.begin() + 16);
    // One tag in the table, whose entry points to an XYZ element at offset 144, 20 bytes long.
    put(128, 1);
    std::copy_n("rXYZ", 4, profile.begin() + 132);
    put(136, 144);
    put(140, 20);
    std::copy_n("XYZ ", 4, profile.begin() + 144);
    put(152, 0x000062A1); // 0.3851
    put(156, 0x0000B786); // 0.7169
    put(160, 0x000018DB); // 0.0971

    BmpFields f = plain24();
    f.headerSize = 124;
    f.colourSpace = 0x4D424544; // 'MBED'
    f.profile = profile;
    // A profile whose red primary differs from sRGB's is refused rather than read with the wrong
    // colours.
    EXPECT_THROW(decodeBmp(bmpBytes(f)), EInvalidGraphic);

    put(152, 0x00006FA2); // 0.4361, 0.2225, 0.0139: sRGB's red
    put(156, 0x000038F5);
    put(160, 0x00000390);
    f.profile = profile;
    // Once the primary matches sRGB, the same file decodes, and the top-left pixel reads red as in
    // plain24.
    EXPECT_EQ(decodeBmp(bmpBytes(f)).pixel(0, 0), rgb(255, 0, 0));
}

TEST(BmpLoad, MissingFileIsAnOpenError)
{
    // A non-ASCII path must appear unchanged inside the message.
    const std::string path = "/nonexistent/表.bmp";
    try {
        loadBmpFile(path);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()), "ファイル " + path + " は開けません");
    }
}

TEST(BmpLoad, FolderIsAnOpenError)
{
    testsupport::TempFolder folder;
    // A folder is refused at opening, like a missing file.
    EXPECT_THROW(loadBmpFile(folder.path()), EFOpenError);
}

TEST(BmpLoad, ZeroLengthFileIsAnEmptyDevicePicture)
{
    testsupport::TempFolder folder;
    // A zero-length file behaves like decodeBmp on empty input.
    testsupport::writeFile(folder.file("empty.bmp"), {});
    const Bitmap b = loadBmpFile(folder.file("empty.bmp"));
    EXPECT_EQ(b.width(), 0);
    EXPECT_EQ(b.height(), 0);
    EXPECT_EQ(b.pixelFormat(), PixelFormat::Device);
}

TEST(BmpLoad, LargeFileReadsStraightIntoRows)
{
    // Bigger than the first block the reader takes for headers.
    testsupport::TempFolder folder;
    BmpFields f;
    f.width = 300;
    f.height = -200; // top-down, one row per 900 bytes
    // 300 pixels × 3 bytes = 900, already a multiple of 4, so the rows need no padding.
    f.pixels.resize(900 * 200);
    for (std::size_t i = 0; i < f.pixels.size(); ++i)
        f.pixels[i] = static_cast<std::uint8_t>(i * 7 + i / 900);
    const auto bytes = bmpBytes(f);
    testsupport::writeFile(folder.file("big.bmp"), bytes);
    // Reading the file must give the same bitmap as decoding its bytes in memory, for top-down and
    // for bottom-up files.
    EXPECT_TRUE(loadBmpFile(folder.file("big.bmp")) == decodeBmp(bytes));
    f.height = 200;
    const auto upward = bmpBytes(f);
    testsupport::writeFile(folder.file("big.bmp"), upward);
    EXPECT_TRUE(loadBmpFile(folder.file("big.bmp")) == decodeBmp(upward));
}

TEST(BmpLoad, ManyRowsTakeSeveralGatheredReadsAndWrites)
{
    // More rows than one gathered system call may carry.
    testsupport::TempFolder folder;
    // 5000 rows of one 24-bit pixel, each 3 bytes padded to 4.
    Bitmap b(1, 5000, PixelFormat::Bit24);
    for (int y = 0; y < b.height(); ++y)
        setPixel(b, 0, y, rgb(static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(y >> 8), 7));
    saveBmpFile(b, folder.file("tall.bmp"));
    // The saved file must equal encodeBmp's bytes exactly, and loading it must give the bitmap
    // back.
    EXPECT_EQ(testsupport::readFile(folder.file("tall.bmp")), encodeBmp(b));
    EXPECT_TRUE(loadBmpFile(folder.file("tall.bmp")) == b);
}

// Inputs that once broke the reader or the fuzzer's checks stay readable or refused.
TEST(BmpLoad, RegressionFixturesAreHandled)
{
    const std::filesystem::path dir = std::filesystem::path(TONSA_SOURCE_DIR) / "tests/graphics/fixtures";
    int seen = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        ++seen;
        // Each fixture either loads, in which case its data size must equal stride × height and it
        // must survive re-encoding, or is refused with EInvalidGraphic. Any other exception fails
        // the test.
        try {
            const Bitmap b = loadBmpFile(e.path().string());
            EXPECT_EQ(b.dataSize(), b.stride() * std::size_t(b.height())) << e.path();
            EXPECT_NO_THROW(decodeBmp(encodeBmp(b))) << e.path();
        } catch (const EInvalidGraphic&) {
        }
    }
    // Guards against an empty or missing fixture folder making the test pass without checking
    // anything.
    EXPECT_GT(seen, 0);
}
