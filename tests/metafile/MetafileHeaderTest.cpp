// SPDX-License-Identifier: GPL-2.0-or-later
// Sizes from the metafiles' own headers, and headers that are refused.

#include "engine/metafile/Metafile.h"
#include "engine/metafile/MetafileError.h"
#include "tests/metafile/MetafileFixtures.h"

#include <gtest/gtest.h>

namespace {

using metafile::Metafile;
using metafile::MetafileKind;

// a * b / c and the rounded result mulDiv must give.
struct MulDivCase {
    std::int64_t a, b, c;
    int expected;
};

class MulDivTest : public testing::TestWithParam<MulDivCase> {};

TEST_P(MulDivTest, RoundsHalvesAwayFromZero)
{
    const auto& p = GetParam();
    EXPECT_EQ(metafile::mulDiv(p.a, p.b, p.c), p.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MulDivTest,
                         testing::Values(MulDivCase{2646, 96, 2540, 100}, MulDivCase{12275, 96, 2540, 464},
                                         MulDivCase{5, 1, 2, 3}, MulDivCase{-5, 1, 2, -3}, MulDivCase{4, 1, 3, 1},
                                         MulDivCase{0, 96, 2540, 0}, MulDivCase{27940, 96, 2540, 1056}));

TEST(MetafileSize, EnhancedTakesItsFrameAt96PixelsPerInch)
{
    // The builder's frame of 3254 x 1191 (123 and 45 px at 2540 / 96, rounded) must come back as
    // 123 x 45: 3254 * 96 / 2540 = 122.99.
    const Metafile m = Metafile::fromBytes(fixtures::EmfBuilder(123, 45).bytes(), MetafileKind::Enhanced);
    EXPECT_EQ(m.width(), 123);
    EXPECT_EQ(m.height(), 45);
}

TEST(MetafileSize, WindowsTakesThePlaceableBoxAndItsUnitsPerInch)
{
    // A box of 960 x 480 units at 1440 per inch: 960 * 96 / 1440 = 64.
    const Metafile m = Metafile::fromBytes(fixtures::WmfBuilder(64, 32).bytes(), MetafileKind::Windows);
    EXPECT_EQ(m.width(), 64);
    EXPECT_EQ(m.height(), 32);
}

struct WindowCase {
    const char* name;
    int mapMode;
    int extentX, extentY; // the window the records set, logical units
    int width, height;    // the picture, pixels at 96 per inch
};

class WindowOfRecordsTest : public testing::TestWithParam<WindowCase> {};

TEST_P(WindowOfRecordsTest, SizesAWindowsMetafileWithoutPlaceableHeader)
{
    const auto& c = GetParam();
    // placeable is false, so the extents become the window set by the records instead of a box.
    const Metafile m =
        Metafile::fromBytes(fixtures::WmfBuilder(c.extentX, c.extentY, false, c.mapMode).bytes(), MetafileKind::Windows);
    EXPECT_EQ(m.width(), c.width);
    EXPECT_EQ(m.height(), c.height);
}

// 2880 twips are 2 inches, or 192 px; 2540 hundredths of a mm are 1 inch, or 96 px. Text and
// anisotropic extents count as pixels. A negative extent still yields 60.
INSTANTIATE_TEST_SUITE_P(Cases, WindowOfRecordsTest,
                         testing::Values(WindowCase{"anisotropicPixels", 8, 120, 60, 120, 60},
                                         WindowCase{"textPixels", 1, 300, 20, 300, 20},
                                         WindowCase{"twips", 6, 2880, 1440, 192, 96},
                                         WindowCase{"hiMetric", 3, 2540, 1270, 96, 48},
                                         WindowCase{"turnedOverWindow", 8, 120, -60, 120, 60}),
                         [](const auto& row) { return std::string(row.param.name); });

// Takes a copy; at() throws std::out_of_range past the end.
std::vector<std::uint8_t> patched(std::vector<std::uint8_t> bytes, std::size_t at, std::uint8_t value)
{
    bytes.at(at) = value;
    return bytes;
}

// A standard header, a rectangle and the end: no placeable header and no window.
std::vector<std::uint8_t> wmfWithoutWindow()
{
    // 19 words = 9 of header + 7 of rectangle + 3 of EOF; the largest record is the 7-word
    // rectangle.
    fixtures::ByteWriter w;
    for (int v : {1, 9, 0x300})
        w.u16(v);
    w.u32(19); // size in words
    w.u16(0);  // objects
    w.u32(7);  // largest record
    w.u16(0);
    w.u32(7);
    w.u16(0x041B);
    for (int v : {10, 10, 0, 0})
        w.i16(v);
    w.u32(3);
    w.u16(0);
    return w.bytes;
}

// Truncates; 60 bytes cuts off part of the 108-byte EMF header.
std::vector<std::uint8_t> cut(std::vector<std::uint8_t> bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

struct BadHeader {
    const char* name;
    std::vector<std::uint8_t> bytes;
    MetafileKind kind;
};

class BadHeaderTest : public testing::TestWithParam<BadHeader> {};

// Only EInvalidGraphic is caught, and its exact message is compared. Any other exception is
// reported as a failure.
TEST_P(BadHeaderTest, IsInvalidMetafile)
{
    try {
        Metafile::fromBytes(GetParam().bytes, GetParam().kind);
        FAIL() << "accepted";
    } catch (const graphics::EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), "メタファイルが不正です");
    }
}

// Byte 40 breaks the signature. Byte 0 set to 2 makes the first record something other than a
// header. Byte 5 raises the header size from 108 to 0x406C. Bytes 72-73 zero the device width.
// Byte 11 makes the box's right edge negative. Bytes 14-15 zero the units per inch. 30 bytes keep
// only 8 bytes of the standard header.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadHeaderTest,
    testing::Values(
        BadHeader{"emptyEmf", {}, MetafileKind::Enhanced},
        BadHeader{"emfSignature", patched(fixtures::EmfBuilder().bytes(), 40, 'X'), MetafileKind::Enhanced},
        BadHeader{"emfRecordType", patched(fixtures::EmfBuilder().bytes(), 0, 2), MetafileKind::Enhanced},
        BadHeader{"emfCutHeader", cut(fixtures::EmfBuilder().bytes(), 60), MetafileKind::Enhanced},
        BadHeader{"emfHeaderLongerThanFile", patched(fixtures::EmfBuilder().bytes(), 5, 0x40), MetafileKind::Enhanced},
        BadHeader{"emfNoDevice", patched(patched(fixtures::EmfBuilder().bytes(), 72, 0), 73, 0),
                  MetafileKind::Enhanced},
        BadHeader{"wmfDamagedPlaceableKey", patched(fixtures::WmfBuilder().bytes(), 0, 0), MetafileKind::Windows},
        // Neither a placeable header nor a window set by the records: no size.
        BadHeader{"wmfWithoutAnyExtent", wmfWithoutWindow(), MetafileKind::Windows},
        BadHeader{"wmfZeroUnitsPerInch", patched(patched(fixtures::WmfBuilder().bytes(), 14, 0), 15, 0),
                  MetafileKind::Windows},
        BadHeader{"wmfBackwardsBox", patched(fixtures::WmfBuilder().bytes(), 11, 0x80), MetafileKind::Windows},
        BadHeader{"wmfCut", cut(fixtures::WmfBuilder().bytes(), 30), MetafileKind::Windows},
        BadHeader{"emfGivenAsWmf", fixtures::EmfBuilder().bytes(), MetafileKind::Windows}),
    [](const auto& row) { return std::string(row.param.name); });

// The message must name the path that failed to open.
TEST(MetafileFile, MissingFileCannotBeOpened)
{
    try {
        Metafile::loadFile("/nonexistent/none.emf", MetafileKind::Enhanced);
        FAIL() << "opened";
    } catch (const graphics::EFOpenError& e) {
        EXPECT_STREQ(e.what(), "ファイル /nonexistent/none.emf は開けません");
    }
}

} // namespace
