// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A colour with 16 bits per channel, as the command line gives it ("RRGGBB" or
// "RRRRGGGGBBBB"): exact on 16-bit pictures, and on 8-bit ones when every
// channel is a whole multiple of 257 (an 8-bit value v stands for v * 257).

#include <cstdint>
#include <optional>

namespace colour {

struct DeepColour {
    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;
    friend bool operator==(const DeepColour&, const DeepColour&) = default;
};

// An explicit colour 0x00BBGGRR, each channel widened by 257.
constexpr DeepColour deepOf(std::uint32_t color)
{
    return {static_cast<std::uint16_t>((color & 0xFF) * 257), static_cast<std::uint16_t>(((color >> 8) & 0xFF) * 257),
            static_cast<std::uint16_t>(((color >> 16) & 0xFF) * 257)};
}

// The explicit 8-bit colour 0x00BBGGRR that is exactly this one, if there is one.
constexpr std::optional<std::uint32_t> shallowOf(DeepColour c)
{
    if (c.red % 257 != 0 || c.green % 257 != 0 || c.blue % 257 != 0)
        return std::nullopt;
    return std::uint32_t(c.red / 257) | (std::uint32_t(c.green / 257) << 8) | (std::uint32_t(c.blue / 257) << 16);
}

} // namespace colour
