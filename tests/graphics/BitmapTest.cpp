// SPDX-License-Identifier: GPL-2.0-or-later
// The bitmap itself: layouts it accepts, resizing, changing format.

#include "engine/graphics/Bitmap.h"
#include "engine/graphics/Draw.h"
#include "engine/graphics/Errors.h"

#include <gtest/gtest.h>

using namespace graphics;

// Coordinates outside 0..width-1 and 0..height-1 are ignored. Here x = 2 is one past the right
// edge and y = -1 is above the top.
TEST(Bitmap, SetPixelOutsideDoesNothing)
{
    Bitmap b(2, 2, PixelFormat::Bit24);
    // The copy is compared with operator== after the writes, so any stray change to pixels or
    // layout shows.
    const Bitmap before = b;
    setPixel(b, 2, 0, clWhite);
    setPixel(b, 0, -1, clWhite);
    EXPECT_TRUE(b == before);
}

TEST(Bitmap, WithLayoutRefusesImpossibleLayouts)
{
    // Each call pairs a format with a depth, masks or palette that the bitmap rejects with
    // EInvalidGraphic.
    EXPECT_THROW(Bitmap::withLayout(1, 1, PixelFormat::Bit16, 16, kMasks555, {}), EInvalidGraphic);
    EXPECT_THROW(Bitmap::withLayout(1, 1, PixelFormat::Bit24, 32, {}, {}), EInvalidGraphic);
    EXPECT_THROW(Bitmap::withLayout(1, 1, PixelFormat::Custom, 24, {}, {}), EInvalidGraphic);
    // Custom masks must fit in the depth and be contiguous. 0x10001 needs 17 bits, and 0x0505 has
    // gaps between its set bits.
    EXPECT_THROW(Bitmap::customLayout(1, 1, 16, {0x10001, 0, 0, 0}), EInvalidGraphic);
    EXPECT_THROW(Bitmap::customLayout(1, 1, 16, {0x0505, 0, 0, 0}), EInvalidGraphic);
}

TEST(Bitmap, ChangingFormatConvertsColours)
{
    Bitmap b(2, 1, PixelFormat::Bit24);
    setPixel(b, 0, 0, rgb(250, 250, 250));
    setPixel(b, 1, 0, rgb(3, 3, 3));
    // Converting to one bit maps a near-white pixel to white and a near-black pixel to black.
    b.setPixelFormat(PixelFormat::Bit1);
    EXPECT_EQ(b.pixel(0, 0), clWhite);
    EXPECT_EQ(b.pixel(1, 0), clBlack);
}

TEST(Bitmap, ResizingKeepsLayoutPaletteAndPixelsInside)
{
    Bitmap b = Bitmap::withLayout(3, 2, PixelFormat::Bit8, 8, {}, {{1, 2, 3}, {4, 5, 6}});
    b.row(0)[0] = 1;
    b.row(1)[2] = 1;
    // The stride of 8 follows from 5 one-byte pixels rounded up to a multiple of 4.
    b.setSize(5, 3);
    EXPECT_EQ(b.pixelFormat(), PixelFormat::Bit8);
    EXPECT_EQ(b.palette().size(), 2u);
    EXPECT_EQ(b.stride(), 8u);
    EXPECT_EQ(b.row(0)[0], 1);
    EXPECT_EQ(b.row(1)[2], 1);
    EXPECT_EQ(b.row(2)[4], 0) << "new pixels are zero";
    // Shrinking keeps the top-left pixel.
    b.setSize(1, 1);
    EXPECT_EQ(b.row(0)[0], 1);
}

TEST(Bitmap, FormatSetWhileEmptySurvivesSizing)
{
    // A working copy: format first, then width, then height.
    Bitmap work;
    // The format chosen while the bitmap is empty must survive the later size changes. 7 pixels ×
    // 3 bytes = 21, rounded up to a stride of 24, and 24 × 5 rows = 120 bytes.
    work.setPixelFormat(PixelFormat::Bit24);
    work.setWidth(7);
    work.setHeight(5);
    EXPECT_EQ(work.pixelFormat(), PixelFormat::Bit24);
    EXPECT_EQ(work.stride(), 24u);
    EXPECT_EQ(work.dataSize(), 120u);
}

TEST(Bitmap, HugeSizeIsRefusedBeforeAllocating)
{
    Bitmap b(1, 1, PixelFormat::Bit24);
    // Both sizes are refused with EOutOfResources: 2e9 × 2e9 is far too large, and a negative
    // width cannot be allocated.
    EXPECT_THROW(b.setSize(2000000000, 2000000000), EOutOfResources);
    EXPECT_THROW(b.setSize(-1, 1), EOutOfResources);
    EXPECT_EQ(b.width(), 1) << "a refused size leaves the bitmap as it was";
}
