// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The ways processBitmap takes, by layout; used by ProcessBitmap.cpp only. The
// working copy defines the result; each other path gives the same bytes for the
// layouts it takes, faster and without the copy's memory, except nativeDepth,
// which keeps bits the copy would lose. Each says whether it finished (false
// when stopped) and whether it changed anything, as BitmapPass defines.

#include "engine/colour/ProcessBitmap.h"
#include "engine/colour/RowRule.h"
#include "engine/graphics/Bitmap.h"

#include <functional>

namespace colour::paths {

// Asked after each row; true ends the pass.
using StopRequest = std::function<bool()>;

inline bool stopped(const StopRequest& stop)
{
    return stop && stop();
}

// 24-bit rows, and 32-bit rows of blue, green, red and an unused byte: the
// bitmap's own rows are the working rows.
bool takesRowsInPlace(const graphics::Bitmap& bitmap);
BitmapPass rowsInPlace(graphics::Bitmap& bitmap, const Rule& rule, const StopRequest& stop);

// Palette layouts (1, 2, 4, 8 bits): every possible index is sent once through
// the rule and the drawing's choice of table entry; then each pixel's index is
// looked up. Changed means a pixel's colour changed, not its index.
BitmapPass indexed(graphics::Bitmap& bitmap, const RowRule& rule, const StopRequest& stop);

// Bit fields whose channels are not all 8 bits wide, or that hold alpha (the
// fixed 5-5-5 and 5-6-5 layouts excepted): the working copy would drop the low
// bits of wider channels and set alpha opaque. Invert flips each colour
// channel at its own depth; the other rules decide on the colour scaled to 8
// bits exactly as the working copy sees it and store a changed colour as
// drawing would, while a pixel they leave alone keeps all its bits. Alpha and
// unused bits never change. The colours read back are the working copy's.
bool takesNativeDepth(const graphics::Bitmap& bitmap);
BitmapPass nativeDepth(graphics::Bitmap& bitmap, const Rule& rule, const StopRequest& stop);

// Any layout: a 24-bit working copy, the rule on its rows, the copy drawn back
// (not when stopped: the bitmap then stays as it was).
BitmapPass throughWorkingCopy(graphics::Bitmap& bitmap, const RowRule& rule, const StopRequest& stop);

} // namespace colour::paths
