// SPDX-License-Identifier: GPL-2.0-or-later
#include "Fixtures.h"

#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/Draw.h"

namespace tonsatest {

// Builds the 2 x 2 test picture in the given format; pixelsOf reads it back in kQuad's order.
graphics::Bitmap quadBitmap(graphics::PixelFormat format)
{
    graphics::Bitmap b(2, 2, format);
    // Only the 8-bit picture gets a palette, and it holds each kQuad colour as well as the colours
    // the tools turn them into.
    if (format == graphics::PixelFormat::Bit8) {
        // A table holding every colour the tests expect after processing
        // (entries are blue, green, red).
        b.setPalette({{255, 255, 255},
                      {0, 0, 0},
                      {0, 0, 255},
                      {0, 0, 1},
                      {255, 255, 0},
                      {255, 255, 254},
                      {85, 85, 85},
                      {170, 170, 170}});
    }
    // i % 2 is the column and i / 2 is the row, so i = 2 lands at (0, 1). kQuad is laid out row by
    // row, the same order pixelsOf returns.
    for (int i = 0; i < 4; ++i)
        graphics::setPixel(b, i % 2, i / 2, kQuad[static_cast<std::size_t>(i)]);
    return b;
}

void writeQuad(const std::string& path, graphics::PixelFormat format)
{
    graphics::saveBmpFile(quadBitmap(format), path);
}

std::vector<graphics::TColor> pixelsOf(const std::string& path)
{
    const graphics::Bitmap b = graphics::loadBmpFile(path);
    std::vector<graphics::TColor> pixels;
    // Reads row by row with x inner, so a file written by writeQuad compares equal to kQuad.
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            pixels.push_back(b.pixel(x, y));
    return pixels;
}

} // namespace tonsatest
