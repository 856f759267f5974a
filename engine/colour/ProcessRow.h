#pragma once
// One colour operation on a 24-bit row (3 bytes per pixel: blue, green, red),
// by its mode number: the operation's row kernel from the table in Operation.h,
// the fastest the processor runs. Only the first 3 * width bytes are touched.
// Any mode other than the four leaves the row as it is.

#include "engine/colour/ProcessMode.h"

#include <cstdint>

namespace colour {

// color1/color2: resolved explicit colours 0x00BBGGRR, compared with each pixel's
// R + G*256 + B*65536 as whole 32-bit numbers (colour 1 tested first).
void ProcessRow(std::uint8_t* row, std::int32_t width, ProcessMode mode, std::uint32_t color1, std::uint32_t color2);

// As ProcessRow, with a tolerance for exchange: a pixel whose every channel
// lies within it of colour 1 becomes colour 2, else within it of colour 2
// becomes colour 1. 0 is ProcessRow itself.
void ProcessRowWithin(std::uint8_t* row, std::int32_t width, ProcessMode mode, std::uint32_t color1,
                      std::uint32_t color2, int tolerance);

} // namespace colour
