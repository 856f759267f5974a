// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/graphics/Draw.h"

#include "engine/graphics/RowDecoder.h"
#include "engine/graphics/RowEncoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace graphics {

namespace {

// Below this many pixels, lookup tables cost more than they save.
constexpr long long kManyPixels = 4096;

} // namespace

// Writes a single pixel through the same encoder that draw() uses. The lookup tables are off
// because one pixel is far below kManyPixels.
void setPixel(Bitmap& dst, int x, int y, TColor c)
{
    if (x < 0 || y < 0 || x >= dst.width() || y >= dst.height())
        return;
    // The encoder takes blue, green, red byte triplets: draw() passes the decoder's row buffer
    // straight into encode(), and this array uses that same order.
    const std::uint8_t bgr[3] = {blueOf(c), greenOf(c), redOf(c)};
    RowEncoder(dst, false).encode(y, x, 1, bgr);
}

void draw(Bitmap& dst, const Bitmap& src, int x, int y)
{
    // When drawing a bitmap onto itself, draw from a copy instead, so every source pixel is read
    // before the draw overwrites it.
    if (&dst == &src) {
        // Reading pixels that the same draw has already overwritten would smear.
        const Bitmap copy = src;
        draw(dst, copy, x, y);
        return;
    }
    const int x0 = std::max(0, x);
    const int y0 = std::max(0, y);
    // The sum is done in long long so a large x plus the source width cannot overflow int. For x =
    // INT_MAX - 10 and a width of 100, the sum still compares correctly, then min() brings it down
    // to dst.width().
    const int x1 = static_cast<int>(std::min<long long>(dst.width(), static_cast<long long>(x) + src.width()));
    const int y1 = static_cast<int>(std::min<long long>(dst.height(), static_cast<long long>(y) + src.height()));
    if (x0 >= x1 || y0 >= y1)
        return;
    const int count = x1 - x0;
    // The area is also computed in long long. For example, a 64 x 64 overlap is 4096 pixels, which
    // reaches kManyPixels and turns on the tables.
    const bool many = static_cast<long long>(count) * (y1 - y0) >= kManyPixels;

    RowDecoder decoder(src, many);
    RowEncoder encoder(dst, many);
    // This one row buffer, 3 bytes per pixel, is reused for every row.
    std::vector<std::uint8_t> buffer(3 * static_cast<std::size_t>(count));
    // Destination coordinates are mapped back to source coordinates. With x = -5, x0 is 0 and
    // decoding starts at source column 5, so the clipped part of src is skipped.
    for (int ty = y0; ty < y1; ++ty)
        encoder.encode(ty, x0, count, decoder.decode(ty - y, x0 - x, count, buffer.data()));
}

} // namespace graphics
