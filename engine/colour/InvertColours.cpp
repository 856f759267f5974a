// Invert, per row: the bytes of the row are complemented, whatever pixel they
// belong to, so the vector kernel needs no shuffles.
#include "engine/colour/InvertColours.h"

#include <immintrin.h>

namespace colour::invert {

void rowScalar(std::uint8_t* row, std::size_t pixels, std::uint32_t, std::uint32_t)
{
    for (std::size_t i = 0; i < 3 * pixels; ++i)
        row[i] = static_cast<std::uint8_t>(~row[i]);
}

// SSE2 is enough; the name says which processors the table offers it on.
void rowSsse3(std::uint8_t* row, std::size_t pixels, std::uint32_t, std::uint32_t)
{
    const std::size_t n = 3 * pixels;
    const __m128i ones = _mm_set1_epi8(-1);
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
        row[i] = static_cast<std::uint8_t>(~row[i]);
}

} // namespace colour::invert
