#pragma once
// Grayscale: every channel becomes the plain average of the three (truncated);
// the inverted grayscale stores 255 minus that average.

#include "engine/colour/RowKernel.h"

namespace colour::grayscale {

void rowScalar(std::uint8_t* row, std::size_t pixels, std::uint32_t color1, std::uint32_t color2);
void rowSsse3(std::uint8_t* row, std::size_t pixels, std::uint32_t color1, std::uint32_t color2);
void invertedRowScalar(std::uint8_t* row, std::size_t pixels, std::uint32_t color1, std::uint32_t color2);
void invertedRowSsse3(std::uint8_t* row, std::size_t pixels, std::uint32_t color1, std::uint32_t color2);

} // namespace colour::grayscale
