// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// One sample of a decoded row as libtiff gives it: below 8 bits packed most
// significant first, 8 bits a byte, 16 bits in this machine's byte order.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tiffile {

inline unsigned sampleAt(const std::uint8_t* row, std::size_t i, int depth)
{
    if (depth == 8)
        return row[i];
    if (depth == 16) {
        std::uint16_t v;
        std::memcpy(&v, row + 2 * i, 2);
        return v;
    }
    const std::size_t bit = i * std::size_t(depth);
    const unsigned shift = 8u - unsigned(depth) - unsigned(bit % 8);
    return (row[bit / 8] >> shift) & ((1u << depth) - 1u);
}

inline void setSampleAt(std::uint8_t* row, std::size_t i, int depth, unsigned value)
{
    if (depth == 8) {
        row[i] = static_cast<std::uint8_t>(value);
    } else if (depth == 16) {
        const auto v = static_cast<std::uint16_t>(value);
        std::memcpy(row + 2 * i, &v, 2);
    } else {
        const std::size_t bit = i * std::size_t(depth);
        const unsigned shift = 8u - unsigned(depth) - unsigned(bit % 8);
        const unsigned mask = ((1u << depth) - 1u) << shift;
        std::uint8_t& byte = row[bit / 8];
        byte = static_cast<std::uint8_t>((byte & ~mask) | ((value << shift) & mask));
    }
}

} // namespace tiffile
