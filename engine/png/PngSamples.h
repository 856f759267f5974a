// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Reading and writing one sample of a PNG row in its stored form.

#include <cstddef>
#include <cstdint>

namespace png {

// Sample i of a row whose samples are `depth` bits (1, 2, 4, 8, 16).
inline unsigned sampleAt(const std::uint8_t* row, std::size_t i, int depth)
{
    if (depth == 8)
        return row[i];
    if (depth == 16)
        return (unsigned(row[2 * i]) << 8) | row[2 * i + 1];
    const std::size_t bit = i * std::size_t(depth);
    const unsigned shift = 8u - unsigned(depth) - unsigned(bit % 8);
    return (row[bit / 8] >> shift) & ((1u << depth) - 1u);
}

inline void setSampleAt(std::uint8_t* row, std::size_t i, int depth, unsigned value)
{
    if (depth == 8) {
        row[i] = static_cast<std::uint8_t>(value);
    } else if (depth == 16) {
        row[2 * i] = static_cast<std::uint8_t>(value >> 8);
        row[2 * i + 1] = static_cast<std::uint8_t>(value);
    } else {
        const std::size_t bit = i * std::size_t(depth);
        const unsigned shift = 8u - unsigned(depth) - unsigned(bit % 8);
        const unsigned mask = ((1u << depth) - 1u) << shift;
        std::uint8_t& byte = row[bit / 8];
        byte = static_cast<std::uint8_t>((byte & ~mask) | ((value << shift) & mask));
    }
}

} // namespace png
