// SPDX-License-Identifier: GPL-2.0-or-later
#include "mirel/NewBitmap.h"

#include <algorithm>

namespace mirel {

graphics::Bitmap newWhiteBitmap(int width, int height)
{
    graphics::Bitmap bitmap(width, height, graphics::PixelFormat::Device);
    // B G R set, the unused fourth byte left 0 as in every device bitmap.
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.row(y).data();
        for (int x = 0; x < width; ++x)
            std::fill_n(row + 4 * x, 3, std::uint8_t{0xFF});
    }
    return bitmap;
}

} // namespace mirel
