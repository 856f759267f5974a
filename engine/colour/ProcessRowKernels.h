#pragma once
// ProcessRow with a chosen set of kernels, so that tests and benchmarks can hold
// each set against the plain per-pixel rules. ProcessRow picks the fastest set
// the processor supports.

#include "engine/colour/ProcessMode.h"
#include "engine/colour/RowKernel.h"

#include <cstdint>

namespace colour::kernels {

// Pixel by pixel; runs on any processor.
void processRowScalar(std::uint8_t* row, std::int32_t width, ProcessMode mode, std::uint32_t color1,
                      std::uint32_t color2);

// 16 pixels at a time with SSSE3 byte shuffles, the rest pixel by pixel.
// Call only when hasSsse3() is true.
void processRowSsse3(std::uint8_t* row, std::int32_t width, ProcessMode mode, std::uint32_t color1,
                     std::uint32_t color2);

using colour::hasSsse3;

// Exchange with a tolerance: every channel within `tolerance` of colour 1 gives
// exactly colour 2, else within it of colour 2 exactly colour 1.
void exchangeRowWithin(std::uint8_t* row, std::int32_t width, std::uint32_t color1, std::uint32_t color2,
                       int tolerance);

} // namespace colour::kernels
