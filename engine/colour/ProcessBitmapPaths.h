#pragma once
// The ways processBitmap can take. throughWorkingCopy is the defining one (a
// 24-bit working copy, ProcessRow on every row, the copy drawn back); each other
// path gives the same bytes for the layouts it accepts, only faster, and the
// tests hold each one against throughWorkingCopy. The exception is nativeDepth,
// which exists because the working copy would lose bits (see there).

#include "engine/colour/ProcessMode.h"
#include "engine/graphics/Bitmap.h"

#include <cstdint>

namespace colour::paths {

void throughWorkingCopy(graphics::Bitmap& bitmap, ProcessMode mode, std::uint32_t color1, std::uint32_t color2);

// Bit24: the bitmap's own rows are the working rows.
void inPlace24(graphics::Bitmap& bitmap, ProcessMode mode, std::uint32_t color1, std::uint32_t color2);

// Palette layouts (1, 2, 4, 8 bits): every possible index is sent once through the colour rule and
// the drawing's choice of table entry; then each pixel's index is looked up.
void indexed(graphics::Bitmap& bitmap, ProcessMode mode, std::uint32_t color1, std::uint32_t color2);

// Bit fields whose channels are not all 8 bits wide, or that hold alpha (the
// fixed 5-5-5 and 5-6-5 layouts excepted): the working copy would drop the low
// bits of wider channels and set alpha opaque. Invert flips each colour
// channel at its own depth; the other rules decide on the colour scaled to 8
// bits exactly as the working copy sees it and store a changed colour as
// drawing would, while a pixel they leave alone keeps all its bits. Alpha and
// unused bits never change. The colours read back are the working copy's.
bool takesNativeDepth(const graphics::Bitmap& bitmap);
void nativeDepth(graphics::Bitmap& bitmap, ProcessMode mode, std::uint32_t color1, std::uint32_t color2);

// The same paths with a tolerance for exchange (ProcessRowWithin).
void throughWorkingCopyWithin(graphics::Bitmap& bitmap, ProcessMode mode, std::uint32_t color1, std::uint32_t color2,
                              int tolerance);
void inPlace24Within(graphics::Bitmap& bitmap, ProcessMode mode, std::uint32_t color1, std::uint32_t color2,
                     int tolerance);
void indexedWithin(graphics::Bitmap& bitmap, ProcessMode mode, std::uint32_t color1, std::uint32_t color2,
                   int tolerance);
void nativeDepthWithin(graphics::Bitmap& bitmap, ProcessMode mode, std::uint32_t color1, std::uint32_t color2,
                       int tolerance);

} // namespace colour::paths
