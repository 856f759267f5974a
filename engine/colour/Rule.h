// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a recolouring does to every pixel: one of the four operations and, for
// the exchange, its two colours and how near a pixel must be to one of them.
// Made once where the user chooses it (the command line, a window's commands
// and colour slots) and carried unchanged down to the code that walks the
// pixels; each layout applies it through RowRule (8-bit rows) or ChannelRule
// (channels of any depth).

#include "engine/colour/DeepColour.h"
#include "engine/colour/Operation.h"

#include <cstdint>

namespace colour {

inline constexpr int kMaxTolerance = 255;

struct Rule {
    Operation operation = Operation::Invert;
    // Exchange only; white and black, as both programs start.
    ExchangeColour color1{deepOf(0x00FFFFFF)};
    ExchangeColour color2{deepOf(0x00000000)};
    // Exchange only: a pixel whose every channel lies within this many 8-bit
    // steps of colour 1 becomes exactly colour 2, else within it of colour 2
    // exactly colour 1. 0 (0..kMaxTolerance) compares exactly.
    int tolerance = 0;
    friend bool operator==(const Rule&, const Rule&) = default;
};

// A window's rule from its colour slots' resolved values 0x00BBGGRR (compared
// with pixels as whole 32-bit numbers, so a value with a high byte matches nothing).
constexpr Rule windowRule(Operation operation, std::uint32_t color1, std::uint32_t color2)
{
    return {operation, {deepOf(color1), (color1 >> 24) == 0}, {deepOf(color2), (color2 >> 24) == 0}, 0};
}

// Whether 8-bit channels can take the rule: true unless it is an exchange with
// a colour of 16 bits per channel that is no 8-bit colour.
constexpr bool fitsEightBits(const Rule& rule)
{
    return rule.operation != Operation::Exchange || (shallowOf(rule.color1.rgb) && shallowOf(rule.color2.rgb));
}

} // namespace colour
