// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Grayscale: every colour channel becomes the plain average of red, green and
// blue, truncated (no luminance weighting); the inverted grayscale stores the
// top level minus that average, which is not always the average of the
// inverted channels: (R, G, B) = (1, 0, 0) gives 255, not 254. A grey pixel
// (one channel) is its own average.

#include "engine/colour/RowKernel.h"

namespace colour::grayscale {

// The rule.
constexpr unsigned average(unsigned red, unsigned green, unsigned blue)
{
    return (red + green + blue) / 3;
}

// Rows of 8-bit channels.
void rowScalar(std::uint8_t* row, std::size_t pixels, const RowColours& colours);
void rowSsse3(std::uint8_t* row, std::size_t pixels, const RowColours& colours);
void rowScalar4(std::uint8_t* row, std::size_t pixels, const RowColours& colours);
void invertedRowScalar(std::uint8_t* row, std::size_t pixels, const RowColours& colours);
void invertedRowSsse3(std::uint8_t* row, std::size_t pixels, const RowColours& colours);
void invertedRowScalar4(std::uint8_t* row, std::size_t pixels, const RowColours& colours);

} // namespace colour::grayscale
