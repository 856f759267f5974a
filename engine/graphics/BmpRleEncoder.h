// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Encoding a bitmap's rows as RLE4, RLE8 or OS/2 RLE24, for writing back a file
// that came compressed.

#include "engine/graphics/Bitmap.h"
#include "engine/graphics/BmpLayout.h"

#include <cstdint>
#include <vector>

namespace graphics {

// The stream, bottom row first: runs of equal pixels, literal stretches as
// absolute runs, an end of line after each row but the last, an end of bitmap.
// decodeRle gives back the same pixels.
std::vector<std::uint8_t> encodeRle(const Bitmap& bitmap, BmpEncoding encoding);

} // namespace graphics
