// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Expanding the run-length encodings of BMP files (RLE4, RLE8 and OS/2's RLE24).

#include "engine/graphics/Bitmap.h"
#include "engine/graphics/BmpLayout.h"

#include <cstdint>
#include <span>
#include <vector>

namespace graphics {

// Pixels a stream left unwritten, one flag per pixel (row y of the bitmap,
// top-down, at y * width + x); empty when it wrote every pixel.
using RleSkippedPixels = std::vector<bool>;

// Expands stream into bitmap, whose size and depth match the encoding. The
// stream starts at the bottom row. Pixels that it skips (deltas, early ends of
// lines or of the bitmap, a cut-off stream) keep their value, 0 in a new
// bitmap, and are reported. Runs past the right edge are clipped; nothing
// outside the bitmap is read or written, and a damaged stream never fails.
RleSkippedPixels decodeRle(std::span<const std::uint8_t> stream, BmpEncoding encoding, Bitmap& bitmap);

} // namespace graphics
