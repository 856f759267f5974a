#pragma once
// The colour exchange of one row: every pixel of the first colour gets the
// second and every pixel of the second the first; others keep their value.
// Plain C++; runs on whichever thread owns the bitmap.

#include "engine/graphics/Bitmap.h"
#include "engine/graphics/Color.h"

namespace mirel {

// Row y of bitmap; both tests use the value read before any write, so equal
// colours leave the row unchanged. Colours are explicit 0x00BBGGRR.
void swapColorsInRow(graphics::Bitmap& bitmap, int y, graphics::TColor first, graphics::TColor second);

} // namespace mirel
