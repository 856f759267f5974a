// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The defining result of a rule over a bitmap, for holding processBitmap
// against: a 24-bit working copy, the rule on every row, the copy drawn back;
// and whether a pass changed anything.

#include "engine/colour/ProcessRow.h"
#include "engine/colour/Rule.h"
#include "engine/graphics/Bitmap.h"
#include "engine/graphics/Draw.h"

#include <bit>

namespace colour::testing {

inline void throughWorkingCopy(graphics::Bitmap& bitmap, const Rule& rule)
{
    if (bitmap.empty())
        return;
    graphics::Bitmap work(bitmap.width(), bitmap.height(), graphics::PixelFormat::Bit24);
    graphics::draw(work, bitmap, 0, 0);
    for (int y = 0; y < work.height(); ++y)
        ProcessRow(work.row(y).data(), work.width(), rule);
    graphics::draw(bitmap, work, 0, 0);
}

// Bit fields the working copy cannot hold whole: channels other than 8 bits
// wide (the fixed 5-5-5 and 5-6-5 layouts aside) or an alpha channel. These
// are worked at their own depth instead.
inline bool copyLosesBits(const graphics::Bitmap& b)
{
    const graphics::BitMasks& m = b.masks();
    if (b.bitsPerPixel() != 16 && b.bitsPerPixel() != 32)
        return false;
    if (m.alpha != 0)
        return true;
    if (b.bitsPerPixel() == 16 && (m == graphics::kMasks555 || m == graphics::kMasks565))
        return false;
    return std::popcount(m.red) != 8 || std::popcount(m.green) != 8 || std::popcount(m.blue) != 8;
}

// What a pass is to report as a change, found the slow way: a pixel's colour
// or a table entry differs between the bitmap and its copy from before.
inline bool aColourOrEntryDiffers(const graphics::Bitmap& before, const graphics::Bitmap& after)
{
    if (before.palette() != after.palette())
        return true;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                return true;
    return false;
}

} // namespace colour::testing
