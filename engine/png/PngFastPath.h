// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Non-interlaced image data decoded without libpng's row-at-a-time machinery:
// the IDAT chunks inflated where they lie by ISA-L (its inflate was 30 % faster
// than libdeflate's here, and libdeflate needs the stream gathered first) into
// the pixel memory, and unfiltered in place (or, for an invert, left filtered:
// PngFilteredInvert.h).

#include "engine/png/PngImage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace png {

// Fills image.pixels from the IDAT data; with keepFiltered, pictures that can
// be inverted filtered are left so (image.pixelsFiltered). False when the
// picture is interlaced or the data does not inflate to exactly the expected
// rows with known filters: the caller then decodes through libpng, which says
// what is wrong.
bool decodeWhole(PngImage& image, std::span<const std::span<const std::uint8_t>> imageData, bool keepFiltered);

} // namespace png
