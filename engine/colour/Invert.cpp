// SPDX-License-Identifier: GPL-2.0-or-later
// Invert over rows of 8-bit channels: 255 - v is the byte's complement, and
// three-byte pixels are bytes in a row whatever pixel they belong to, so the
// vector kernel needs no shuffles.
#include "engine/colour/Invert.h"

#include <immintrin.h>

namespace colour::invert {

namespace {

constexpr std::uint8_t inverted(std::uint8_t v)
{
    return static_cast<std::uint8_t>(channel(v, 0xFF));
}

} // namespace

void rowScalar(std::uint8_t* row, std::size_t pixels, const RowColours&)
{
    for (std::size_t i = 0; i < 3 * pixels; ++i)
        row[i] = inverted(row[i]);
}

void rowScalar4(std::uint8_t* row, std::size_t pixels, const RowColours&)
{
    for (std::size_t x = 0; x < pixels; ++x, row += 4) {
        row[0] = inverted(row[0]);
        row[1] = inverted(row[1]);
        row[2] = inverted(row[2]);
    }
}

// SSE2 is enough; the name says which processors the table offers it on.
void rowSsse3(std::uint8_t* row, std::size_t pixels, const RowColours&)
{
    const std::size_t n = 3 * pixels;
    const __m128i ones = _mm_set1_epi8(-1); // XOR with all ones is 255 - v
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        for (std::size_t k = 0; k < 64; k += 16) {
            auto* v = reinterpret_cast<__m128i*>(row + i + k);
            _mm_storeu_si128(v, _mm_xor_si128(_mm_loadu_si128(v), ones));
        }
    }
    for (; i + 16 <= n; i += 16) {
        auto* v = reinterpret_cast<__m128i*>(row + i);
        _mm_storeu_si128(v, _mm_xor_si128(_mm_loadu_si128(v), ones));
    }
    for (; i < n; ++i)
        row[i] = inverted(row[i]);
}

} // namespace colour::invert
