// SPDX-License-Identifier: GPL-2.0-or-later
// Load, save, load again keeps pixels and pixel format, for every layout the
// reader produces; a file read from disk is written in its own header version,
// compression and row order.

#include "BmpBytes.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"
#include "CorpusFiles.h"

#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/Errors.h"

#include <gtest/gtest.h>

using namespace graphics;
using bmptest::u32At;

namespace {

struct RoundTrip {
    const char* file;          // in the BMP Suite
    PixelFormat format;        // as loaded, and again after the round trip
    std::uint32_t headerSize;  // of the source, kept by the written file
    std::uint32_t compression; // of the source, kept by the written file
};

// In this table, compression 0 is plain, 1 is RLE8, 2 is RLE4 and 3 is bit fields, and 4 with the
// 64-byte header is OS/2 RLE24. Header sizes 12, 40, 64 and 124 are the header versions the
// written file must repeat.
const RoundTrip kRoundTrips[] = {
    {"g/pal1.bmp", PixelFormat::Bit1, 40, 0},        {"g/pal4.bmp", PixelFormat::Bit4, 40, 0},
    {"g/pal8.bmp", PixelFormat::Bit8, 40, 0},        {"g/rgb16.bmp", PixelFormat::Bit15, 40, 0},
    {"g/rgb16-565.bmp", PixelFormat::Bit16, 40, 3},  {"g/rgb24.bmp", PixelFormat::Bit24, 40, 0},
    {"g/rgb32.bmp", PixelFormat::Bit32, 40, 0},      {"g/rgb16bfdef.bmp", PixelFormat::Custom, 40, 3},
    {"g/rgb32bf.bmp", PixelFormat::Custom, 40, 3},   {"q/rgb32-111110.bmp", PixelFormat::Custom, 40, 3},
    {"q/rgba32-1.bmp", PixelFormat::Custom, 124, 3}, {"q/pal2.bmp", PixelFormat::Custom, 40, 0},
    {"g/pal4rle.bmp", PixelFormat::Bit4, 40, 2},     {"g/pal8rle.bmp", PixelFormat::Bit8, 40, 1},
    {"q/rgb24rle24.bmp", PixelFormat::Bit24, 64, 4}, {"g/pal8os2.bmp", PixelFormat::Bit8, 12, 0},
    {"q/pal8os2v2.bmp", PixelFormat::Bit8, 64, 0},   {"g/pal8topdown.bmp", PixelFormat::Bit8, 40, 0},
    {"g/pal8v5.bmp", PixelFormat::Bit8, 124, 0},     {"q/pal8os2sp.bmp", PixelFormat::Bit8, 12, 0},
};

// Width and height are asserted first, so the pixel loop never reads outside either picture.
// Format, depth, masks and palette are compared before any pixel.
void expectSamePicture(const Bitmap& a, const Bitmap& b)
{
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    EXPECT_EQ(ordinal(a.pixelFormat()), ordinal(b.pixelFormat()));
    EXPECT_EQ(a.bitsPerPixel(), b.bitsPerPixel());
    EXPECT_TRUE(a.masks() == b.masks());
    EXPECT_TRUE(a.palette() == b.palette());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << x << "," << y;
}

class CorpusRoundTrip : public testing::TestWithParam<RoundTrip> {};

} // namespace

TEST_P(CorpusRoundTrip, KeepsPixelsAndFormat)
{
    const RoundTrip& c = GetParam();
    const Bitmap loaded = loadBmpFile(bmptest::suiteDir() + "/" + c.file);
    EXPECT_EQ(ordinal(loaded.pixelFormat()), ordinal(c.format));

    const std::vector<std::uint8_t> bytes = encodeBmp(loaded);
    EXPECT_EQ(u32At(bytes, 14), c.headerSize);
    // A 12-byte header has no compression field at 30, so the field is checked only for headers of
    // 40 bytes or more.
    if (c.headerSize >= 40) {
        EXPECT_EQ(u32At(bytes, 30), c.compression);
    }
    expectSamePicture(loaded, decodeBmp(bytes));

    testsupport::TempFolder folder;
    saveBmpFile(loaded, folder.file("out.bmp"));
    // The saved file must equal encodeBmp's bytes exactly, tying saving to the encoder checked
    // above.
    EXPECT_EQ(testsupport::readFile(folder.file("out.bmp")), bytes) << "saving writes what encoding makes";
    expectSamePicture(loaded, loadBmpFile(folder.file("out.bmp")));
}

INSTANTIATE_TEST_SUITE_P(Layouts, CorpusRoundTrip, testing::ValuesIn(kRoundTrips),
                         [](const testing::TestParamInfo<RoundTrip>& p) {
                             return bmptest::testNameFor(p.param.file);
                         });

TEST(BmpRoundTrip, NewBitmapsOfEveryFixedFormat)
{
    const PixelFormat formats[] = {PixelFormat::Bit1,  PixelFormat::Bit4,  PixelFormat::Bit8, PixelFormat::Bit15,
                                   PixelFormat::Bit16, PixelFormat::Bit24, PixelFormat::Bit32};
    for (PixelFormat f : formats) {
        Bitmap b(5, 3, f);
        // Bytes follow i*37+11 modulo 256, so byte 0 is 11, byte 1 is 48 and byte 7 is 14.
        for (std::size_t i = 0; i < b.dataSize(); ++i)
            b.data()[i] = static_cast<std::uint8_t>(i * 37 + 11);
        const Bitmap again = decodeBmp(encodeBmp(b));
        EXPECT_TRUE(again == b) << "format " << int(ordinal(f));
    }
}

TEST(BmpRoundTrip, DeviceBitmapIsWrittenAsPlain32Bit)
{
    // A Device bitmap is read back as Bit32 and must keep its first pixel.
    Bitmap b(3, 2, PixelFormat::Device);
    b.data()[0] = 0x7F;
    const Bitmap again = decodeBmp(encodeBmp(b));
    EXPECT_EQ(again.pixelFormat(), PixelFormat::Bit32);
    EXPECT_EQ(again.pixel(0, 0), b.pixel(0, 0));
}

TEST(BmpRoundTrip, EmptyBitmapKeepsItsFormat)
{
    // A 0 by 0 picture must come back empty and still Bit8.
    const Bitmap b(0, 0, PixelFormat::Bit8);
    const Bitmap again = decodeBmp(encodeBmp(b));
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(again.pixelFormat(), PixelFormat::Bit8);
}

TEST(BmpRoundTrip, PaletteWithoutEntriesIsWrittenWithOne)
{
    // A count of zero in the file would mean a full table.
    Bitmap b(2, 1, PixelFormat::Bit8);
    b.setPalette({});
    const std::vector<std::uint8_t> bytes = encodeBmp(b);
    // The colours-used field at 46 must be 1, and the decoded pixel must be clBlack.
    EXPECT_EQ(u32At(bytes, 46), 1u);
    EXPECT_EQ(decodeBmp(bytes).pixel(1, 0), clBlack);
}

TEST(BmpSave, UnwritableFolderIsACreateErrorNamingThePath)
{
    // The folder does not exist and the file name is non-ASCII, so the path in the message must
    // come through unchanged.
    const std::string path = "/nonexistent/表.bmp";
    try {
        saveBmpFile(Bitmap(1, 1, PixelFormat::Bit24), path);
        FAIL();
    } catch (const EFCreateError& e) {
        // Only EFCreateError is caught; any other exception fails the test. The expected message
        // holds the path exactly as given.
        EXPECT_EQ(std::string(e.what()), "ファイル " + path + " を作成できません");
    }
}
