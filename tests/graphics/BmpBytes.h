// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Builds small BMP files byte by byte, so that each test states the one field
// it is about and takes sensible values for the rest.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace bmptest {

struct BmpFields {
    std::uint32_t headerSize = 40;
    std::int32_t width = 2;
    std::int32_t height = 2;
    std::uint16_t planes = 1;
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t coloursUsed = 0;
    std::vector<std::uint32_t> masks;   // written inside the header from 52 bytes on, else after it
    std::vector<std::uint32_t> palette; // 0x00RRGGBB entries (3 bytes each for a 12-byte header)
    std::uint32_t colourSpace = 0;      // 108/124-byte headers
    std::vector<std::uint8_t> profile;  // embedded after the pixels when colourSpace is 'MBED'
    std::vector<std::uint8_t> pixels;   // as stored
    std::int64_t pixelOffset = -1;      // -1: right after the palette
};

std::vector<std::uint8_t> bmpBytes(const BmpFields& f);

// Little-endian helpers for reading fields back out of encoded files.
std::uint32_t u32At(const std::vector<std::uint8_t>& bytes, std::size_t offset);
std::uint16_t u16At(const std::vector<std::uint8_t>& bytes, std::size_t offset);

} // namespace bmptest
