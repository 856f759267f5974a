// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Non-interlaced image data decoded and encoded without libpng's row-at-a-time
// machinery: the whole stream inflated at once by libdeflate, and encoded by
// filtering and compressing bands of rows on several threads into one zlib
// stream (each band ends on a byte boundary with a sync flush, the checksum
// combined). On a 6000 x 4000 RGB picture this is what makes an in-place
// rewrite several times faster than libpng alone (bench/png_inplace.sh).

#include "engine/png/PngImage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace png {

// Fills image.pixels from the IDAT data. False when the picture is interlaced
// or the data does not inflate to exactly the expected rows with known filters:
// the caller then decodes through libpng, which says what is wrong.
bool decodeWhole(PngImage& image, std::span<const std::span<const std::uint8_t>> imageData);

// The picture's image data as consecutive IDAT chunks, for non-interlaced
// pictures of 8 or 16 bits per sample that are not palette pictures;
// nothing for others.
std::optional<graphics::PixelBytes> encodeInBands(const PngImage& image);

} // namespace png
