// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// How a bitmap stores its pixels. The ordinals are fixed: labels, logs and
// tests name formats by them.

#include <cstdint>

namespace graphics {

enum class PixelFormat : std::uint8_t {
    Device = 0, // device-dependent: new and sized without a format, or from the clipboard (stored 32-bit)
    Bit1 = 1,
    Bit4 = 2,
    Bit8 = 3,
    Bit15 = 4, // 16 bits per pixel, uncompressed 5-5-5
    Bit16 = 5, // 16 bits per pixel, bit fields 5-6-5
    Bit24 = 6,
    Bit32 = 7,  // 32 bits per pixel, uncompressed
    Custom = 8, // any other layout: 16 or 32 bits with other bit-field masks
};

constexpr std::uint8_t ordinal(PixelFormat f)
{
    return static_cast<std::uint8_t>(f);
}

} // namespace graphics
