// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A rule over a whole bitmap, as if a 24-bit working copy were made,
// ProcessRow run over every row and the copy drawn back: the bitmap keeps its
// size, pixel format, masks and colour table, and only its pixel values
// change. Bit fields with channels other than 8 bits wide, or with alpha, are
// worked at their own depth instead, so that no bit the working copy cannot
// hold is lost.

#include "engine/colour/Rule.h"
#include "engine/graphics/Bitmap.h"

#include <functional>

namespace colour {

struct BitmapOptions {
    // Palette layouts only: the rule changes the table's entries and every
    // pixel keeps its index. A bitmap without a table is refused (ERefused).
    bool paletteOnly = false;
    // Asked after each row (on the calling thread); once it answers true the
    // pass ends there and the bitmap is left partly processed.
    std::function<bool()> stopRequested;
};

// What one pass over a bitmap did.
struct BitmapPass {
    bool finished = true; // false: stopped
    // Whether a pixel's colour or a table entry differs from before (so far,
    // when stopped). Found as the pixels are processed, not by comparing
    // afterwards. A palette picture may get other indices of the same colours
    // (duplicate entries: drawing takes the first) without counting as changed.
    bool changed = false;
};

// Throws ERefused, before any pixel changes, for an exchange whose colours are
// not 8-bit colours; other failures (no memory for the working copy) leave the
// bitmap unchanged and propagate.
BitmapPass processBitmapPass(graphics::Bitmap& bitmap, const Rule& rule, const BitmapOptions& options = {});

// processBitmapPass for callers that only ask whether it finished: false when stopped.
inline bool processBitmap(graphics::Bitmap& bitmap, const Rule& rule, const BitmapOptions& options = {})
{
    return processBitmapPass(bitmap, rule, options).finished;
}

} // namespace colour
