// SPDX-License-Identifier: GPL-2.0-or-later
// Converting bitmaps to QImage for showing and the clipboard: every layout must
// show the colours Bitmap::pixel() reads, whatever the row packing.

#include "platform/qt/BitmapImage.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Checks platform::toQImage against Bitmap::pixel for many pixel formats, each made by a Layout
// factory. Every case fills the row bytes of a 13 x 5 bitmap with random bytes. It then requires a
// 32-bit RGB image of the same size whose pixels equal the colours pixel() reads. Two further
// tests cover empty bitmaps and the conversion back with platform::fromQImage.
struct Layout {
    std::string name;
    graphics::Bitmap (*make)(int width, int height);
};

graphics::Bitmap filled(graphics::Bitmap bitmap)
{
    // A fixed seed gives each layout the same bytes on every run.
    std::mt19937 random(7);
    for (int y = 0; y < bitmap.height(); ++y)
        for (auto& byte : bitmap.row(y))
            byte = static_cast<std::uint8_t>(random());
    return bitmap;
}

graphics::Bitmap fixed(int w, int h, graphics::PixelFormat f)
{
    return filled(graphics::Bitmap(w, h, f));
}

class BitmapImageLayouts : public testing::TestWithParam<Layout> {};

TEST_P(BitmapImageLayouts, ShowsTheColoursThePixelsRead)
{
    // 13 pixels: rows that end mid-byte and need padding in every layout.
    const graphics::Bitmap bitmap = GetParam().make(13, 5);
    const QImage image = platform::toQImage(bitmap);
    // Every layout converts to Format_RGB32, whatever its bit depth.
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(13, 5));
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            const graphics::TColor c = bitmap.pixel(x, y);
            // Red, green and blue come from the colour pixel() reads, so the palette, the masks
            // and the packing are all checked through it.
            ASSERT_EQ(image.pixel(x, y), qRgb(graphics::redOf(c), graphics::greenOf(c), graphics::blueOf(c)))
                << "pixel " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    EveryLayout, BitmapImageLayouts,
    testing::Values(
        Layout{"bit1", [](int w, int h) { return fixed(w, h, graphics::PixelFormat::Bit1); }},
        Layout{"bit4", [](int w, int h) { return fixed(w, h, graphics::PixelFormat::Bit4); }},
        Layout{"bit8", [](int w, int h) { return fixed(w, h, graphics::PixelFormat::Bit8); }},
        Layout{"bit8ShortPalette",
               [](int w, int h) {
                   // Indices past a 3-entry table read black.
                   graphics::Bitmap b = fixed(w, h, graphics::PixelFormat::Bit8);
                   // A three-entry palette, so most random indices fall past the table.
                   b.setPalette({{10, 20, 30}, {40, 50, 60}, {70, 80, 90}});
                   return b;
               }},
        Layout{"bit2",
               [](int w, int h) {
                   // A Custom layout at 2 bits per pixel with a four-entry palette.
                   return filled(graphics::Bitmap::withLayout(w, h, graphics::PixelFormat::Custom, 2, {},
                                                              {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {9, 9, 9}}));
               }},
        Layout{"bit15", [](int w, int h) { return fixed(w, h, graphics::PixelFormat::Bit15); }},
        Layout{"bit16", [](int w, int h) { return fixed(w, h, graphics::PixelFormat::Bit16); }},
        Layout{"bit24", [](int w, int h) { return fixed(w, h, graphics::PixelFormat::Bit24); }},
        Layout{"bit32", [](int w, int h) { return fixed(w, h, graphics::PixelFormat::Bit32); }},
        Layout{"device", [](int w, int h) { return fixed(w, h, graphics::PixelFormat::Device); }},
        Layout{"custom32",
               [](int w, int h) {
                   // Three 10-bit masks for the colour channels and no alpha mask.
                   return filled(graphics::Bitmap::customLayout(w, h, 32, {0x3FF00000, 0x000FFC00, 0x000003FF, 0}));
               }}),
    [](const testing::TestParamInfo<Layout>& layout) { return layout.param.name; });

TEST(BitmapImage, EmptyBitmapGivesAnEmptyImage)
{
    // Both the default bitmap and a 0 x 0 one convert to a null QImage.
    EXPECT_TRUE(platform::toQImage(graphics::Bitmap()).isNull());
    EXPECT_TRUE(platform::toQImage(graphics::Bitmap(0, 0, graphics::PixelFormat::Bit24)).isNull());
}

TEST(BitmapImage, ImageComesBackAsADeviceBitmapWithItsColours)
{
    QImage image(3, 2, QImage::Format_ARGB32);
    // Half-transparent fill, so alpha must not disturb the colours that are read back.
    image.fill(qRgba(200, 100, 50, 128));
    image.setPixel(2, 1, qRgb(1, 2, 3));
    const graphics::Bitmap bitmap = platform::fromQImage(image);
    // fromQImage produces a Device bitmap.
    EXPECT_EQ(bitmap.pixelFormat(), graphics::PixelFormat::Device);
    EXPECT_EQ(bitmap.pixel(2, 1), graphics::rgb(1, 2, 3));
    // Converting back to a QImage gives the same colour for the pixel set at (2, 1).
    EXPECT_EQ(platform::toQImage(bitmap).pixel(2, 1), qRgb(1, 2, 3));
}

} // namespace
