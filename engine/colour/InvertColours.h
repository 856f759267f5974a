#pragma once
// Invert: every channel of every pixel becomes 255 minus itself.

#include "engine/colour/RowKernel.h"

namespace colour::invert {

void rowScalar(std::uint8_t* row, std::size_t pixels, std::uint32_t color1, std::uint32_t color2);
void rowSsse3(std::uint8_t* row, std::size_t pixels, std::uint32_t color1, std::uint32_t color2);

} // namespace colour::invert
