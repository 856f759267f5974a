// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Invert: every colour channel becomes its top level minus itself (255 - v at
// 8 bits). Alpha is no colour channel and never changes.

#include "engine/colour/RowKernel.h"

namespace colour::invert {

// The rule, for a channel whose top level is `top` (2^depth - 1).
constexpr unsigned channel(unsigned value, unsigned top)
{
    return top - value;
}

// Channels packed into one word as bit fields: each channel is one run of
// bits, so its top level minus a value is that value with the run's bits flipped.
constexpr std::uint32_t bitFields(std::uint32_t pixel, std::uint32_t channelBits)
{
    return pixel ^ channelBits;
}

// Rows of 8-bit channels.
void rowScalar(std::uint8_t* row, std::size_t pixels, const RowColours& colours);
void rowSsse3(std::uint8_t* row, std::size_t pixels, const RowColours& colours);
void rowScalar4(std::uint8_t* row, std::size_t pixels, const RowColours& colours);

} // namespace colour::invert
