// SPDX-License-Identifier: GPL-2.0-or-later
// Painting converts only the exposed part of the shown picture.

#include "mirel/RegionImage.h"
#include "engine/graphics/Draw.h"

#include <gtest/gtest.h>

namespace {

class RegionImageTest : public testing::TestWithParam<graphics::PixelFormat> {};

TEST_P(RegionImageTest, GivesTheRegionsColoursClippedToTheBitmap)
{
    graphics::Bitmap b(4, 3, GetParam());
    graphics::setPixel(b, 2, 1, 0x0000FF); // red
    graphics::setPixel(b, 3, 2, 0xFFFFFF);
    // The rectangle runs past the 4 by 3 bitmap. It is clipped to columns 2 to 3 and rows 1 to 2,
    // giving a 2 by 2 image whose (0,0) is bitmap pixel (2,1).
    const QImage part = mirel::regionImage(b, QRect(2, 1, 10, 10));
    ASSERT_EQ(part.size(), QSize(2, 2));
    // The colour set as 0x0000FF comes back as qRgb(255, 0, 0), so regionImage swaps the channel
    // order in every format.
    EXPECT_EQ(part.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(part.pixel(1, 1), qRgb(255, 255, 255));
    // Part pixel (1,0) is bitmap pixel (3,1), which was never set, so a new bitmap reads as black
    // there.
    EXPECT_EQ(part.pixel(1, 0), qRgb(0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Formats, RegionImageTest,
                         testing::Values(graphics::PixelFormat::Device, graphics::PixelFormat::Bit24,
                                         graphics::PixelFormat::Bit8));

TEST(RegionImage, OutsideTheBitmapIsNull)
{
    // x = 5 starts past the last column, 3, so nothing overlaps and the result is a null image.
    EXPECT_TRUE(mirel::regionImage(graphics::Bitmap(4, 3, graphics::PixelFormat::Device), QRect(5, 0, 3, 3)).isNull());
}

} // namespace
