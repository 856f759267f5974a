// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Field sizes and codes of the BMP file format, and little-endian access.

#include <cstddef>
#include <cstdint>

namespace graphics::bmp {

inline constexpr std::size_t kFileHeaderSize = 14;       // "BM", file size, reserved, pixel offset
inline constexpr std::uint32_t kCoreHeaderSize = 12;     // OS/2 1.x: 16-bit width and height
inline constexpr std::uint32_t kOs2ShortHeaderSize = 16; // OS/2 2.x, fields after the depth left out
inline constexpr std::uint32_t kInfoHeaderSize = 40;     // Windows 3
inline constexpr std::uint32_t kV2HeaderSize = 52;       // + red, green, blue masks
inline constexpr std::uint32_t kV3HeaderSize = 56;       // + alpha mask
inline constexpr std::uint32_t kOs2HeaderSize = 64;      // OS/2 2.x, full
inline constexpr std::uint32_t kV4HeaderSize = 108;      // + colour space
inline constexpr std::uint32_t kV5HeaderSize = 124;      // + intent, profile

inline constexpr std::uint32_t kRgb = 0;
inline constexpr std::uint32_t kRle8 = 1;
inline constexpr std::uint32_t kRle4 = 2;
inline constexpr std::uint32_t kBitFields = 3;   // OS/2 2.x: Huffman 1D
inline constexpr std::uint32_t kJpegOrRle24 = 4; // Windows: JPEG; OS/2 2.x: RLE24
inline constexpr std::uint32_t kPng = 5;
inline constexpr std::uint32_t kAlphaBitFields = 6;

inline constexpr std::uint32_t kColourSpaceSrgb = 0x73524742;     // 'sRGB'
inline constexpr std::uint32_t kColourSpaceEmbedded = 0x4D424544; // 'MBED': profile in the file

inline std::uint16_t readU16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t readU32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

inline std::int32_t readI32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(readU32(p));
}

inline void writeU16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void writeU32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

} // namespace graphics::bmp
