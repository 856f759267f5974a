// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Colour values as the programs store them: an explicit colour is 0x00BBGGRR
// (red in the low byte); a system colour is 0xFF000000 plus a system colour index
// and is resolved to an explicit value at the moment it is used (platform/qt).

#include <cstdint>

namespace graphics {

using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x00000000;
inline constexpr TColor clWhite = 0x00FFFFFF;

inline constexpr TColor clWindowText = 0xFF000008;
inline constexpr TColor clAppWorkSpace = 0xFF00000C;
inline constexpr TColor clBtnFace = 0xFF00000F;
inline constexpr TColor clBtnShadow = 0xFF000010;
inline constexpr TColor clBtnText = 0xFF000012;
inline constexpr TColor clBtnHighlight = 0xFF000014;
inline constexpr TColor clInfoText = 0xFF000017;
inline constexpr TColor clInfoBk = 0xFF000018;

// Returned by a pixel read outside a bitmap.
inline constexpr TColor clNone = 0xFFFFFFFF;

constexpr bool isSystemColor(TColor c)
{
    return (c & 0x80000000u) != 0;
}

constexpr std::uint8_t redOf(TColor c)
{
    return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t greenOf(TColor c)
{
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
constexpr std::uint8_t blueOf(TColor c)
{
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}

constexpr TColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}

} // namespace graphics
