#pragma once
// Exchange: a pixel of colour 1 becomes colour 2 and a pixel of colour 2
// becomes colour 1 (colour 1 tested first); every other pixel stays. A colour
// with a non-zero high byte matches no pixel.

#include "engine/colour/RowKernel.h"

namespace colour::exchange {

void rowScalar(std::uint8_t* row, std::size_t pixels, std::uint32_t color1, std::uint32_t color2);
void rowSsse3(std::uint8_t* row, std::size_t pixels, std::uint32_t color1, std::uint32_t color2);

} // namespace colour::exchange
