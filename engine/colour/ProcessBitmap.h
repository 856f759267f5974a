#pragma once
// A colour operation over a whole bitmap: a 24-bit working copy, ProcessRow on
// every row, the copy drawn back, so the bitmap keeps its size, pixel format and
// colour table and only its pixel values change. Bit fields with channels other
// than 8 bits or with alpha are worked at their own depth instead, so that
// nothing the working copy cannot hold is lost (ProcessBitmapPaths.h).

#include "engine/colour/ProcessMode.h"
#include "engine/colour/ProcessSettings.h"
#include "engine/graphics/Bitmap.h"

#include <cstdint>

namespace colour {

// color1/color2 are already resolved explicit colours. On failure (e.g. no
// memory for the working copy) the bitmap is unchanged and the error propagates.
void processBitmap(graphics::Bitmap& bitmap, ProcessMode mode, std::uint32_t color1, std::uint32_t color2);

// With a tolerance for exchange, or on the palette's entries alone (every
// index kept; ERefused for a bitmap without a palette).
void processBitmapWith(graphics::Bitmap& bitmap, ProcessMode mode, std::uint32_t color1, std::uint32_t color2,
                       const ProcessSettings& settings);

} // namespace colour
