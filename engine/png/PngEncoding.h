// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// How the image data is compressed again. The defaults were measured on a
// 6000 x 4000 photograph-like RGB picture (bench/png_inplace.sh).

#include "engine/png/PngImage.h"

#include <cstdint>
#include <vector>

namespace png {

struct EncodeChoices {
    int level;    // zlib level
    int strategy; // zlib strategy
    int filters;  // libpng PNG_FILTER_* mask; 0: libpng's default for the layout
};

EncodeChoices defaultEncodeChoices(const PngLayout& layout);

// A PNG stream (signature, IHDR, PLTE if any, IDAT..., IEND) of the image's
// pixels as libpng writes it. Throws graphics::EInvalidGraphic on failure.
std::vector<std::uint8_t> encodeStream(const PngImage& image, const EncodeChoices& choices);

} // namespace png
