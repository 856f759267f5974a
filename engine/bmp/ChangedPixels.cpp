// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/bmp/ChangedPixels.h"

#include <cstring>

namespace bmp {

std::uint64_t countChangedPixels(const graphics::Bitmap& before, const graphics::Bitmap& after)
{
    std::uint64_t changed = 0;
    const int width = before.width();
    // Bytes of a row that hold pixels, padding excluded, counted only at 8 bits per pixel or more:
    // 100 pixels at 24 bits give 300. Below 8 bits it stays 0, so each row is then compared pixel
    // by pixel.
    const std::size_t used = before.bitsPerPixel() >= 8
                                 ? static_cast<std::size_t>(width) * static_cast<std::size_t>(before.bitsPerPixel() / 8)
                                 : 0;
    for (int y = 0; y < before.height(); ++y) {
        const std::uint8_t* a = before.row(y).data();
        const std::uint8_t* b = after.row(y).data();
        // Rows that are byte for byte the same need no closer look.
        if (used != 0 && std::memcmp(a, b, used) == 0)
            continue;
        // A row that differs anywhere is counted by comparing each pixel's colour.
        for (int x = 0; x < width; ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                ++changed;
    }
    return changed;
}

} // namespace bmp
