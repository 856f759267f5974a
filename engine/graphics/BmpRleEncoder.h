// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Encoding a bitmap's rows as RLE4, RLE8 or OS/2 RLE24, for writing back a file
// that came compressed.

#include "engine/graphics/Bitmap.h"
#include "engine/graphics/BmpLayout.h"

#include <cstdint>
#include <vector>

namespace graphics {

// The shortest stream for the bitmap's pixels, bottom row first: encoded runs
// (RLE4's alternate their two nibbles), absolute runs of 3 to 255 pixels padded
// to whole 16-bit words, an end of line after each row but the last, an end of
// bitmap. decodeRle gives back the same pixels.
//
// skipped (optional, as decodeRle reported it for the file): pixels the file's
// own stream left unwritten. Those that still hold 0, what the reader gives an
// unwritten pixel, are holes: they are left unwritten again (end of line,
// delta, end of bitmap), so that programs that show holes as transparent still
// do, and a file whose pixels did not change never grows.
std::vector<std::uint8_t> encodeRle(const Bitmap& bitmap, BmpEncoding encoding,
                                    const std::vector<bool>* skipped = nullptr);

} // namespace graphics
