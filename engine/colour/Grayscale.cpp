// Grayscale and inverted grayscale, per row. The vector kernel averages 16
// pixels per step; the pixels after the last full step go through the scalar
// kernel, so both always agree.
#include "engine/colour/Grayscale.h"

#include "engine/colour/Ssse3Rows.h"

namespace colour::grayscale {

namespace {

// flip: 0x00 for the grayscale, 0xFF for the inverted one.
void grayScalar(std::uint8_t* row, std::size_t pixels, std::uint8_t flip)
{
    for (std::size_t x = 0; x < pixels; ++x) {
        std::uint8_t* p = row + 3 * x;
        const unsigned sum = unsigned(p[0]) + p[1] + p[2];
        const auto a = static_cast<std::uint8_t>(static_cast<std::uint8_t>(sum / 3) ^ flip);
        p[0] = p[1] = p[2] = a;
    }
}

__attribute__((target("ssse3"))) void graySsse3(std::uint8_t* row, std::size_t pixels, bool invert)
{
    const std::size_t steps = pixels / ssse3::kPixelsPerStep;
    const ssse3::Shuffles s = ssse3::loadShuffles();
    const __m128i zero = _mm_setzero_si128();
    const __m128i third = _mm_set1_epi16(static_cast<short>(0xAAAB)); // (S * 0xAAAB) >> 17 == S / 3 for S < 2^16
    const __m128i flip = invert ? _mm_set1_epi8(-1) : zero;
    for (std::size_t k = 0; k < steps; ++k) {
        auto* v = reinterpret_cast<__m128i*>(row + ssse3::kBytesPerStep * k);
        const __m128i a = _mm_loadu_si128(v);
        const __m128i b = _mm_loadu_si128(v + 1);
        const __m128i c = _mm_loadu_si128(v + 2);
        const __m128i blue = ssse3::gather(s, 0, a, b, c);
        const __m128i green = ssse3::gather(s, 1, a, b, c);
        const __m128i red = ssse3::gather(s, 2, a, b, c);
        const __m128i sumLo = _mm_add_epi16(
            _mm_add_epi16(_mm_unpacklo_epi8(blue, zero), _mm_unpacklo_epi8(green, zero)), _mm_unpacklo_epi8(red, zero));
        const __m128i sumHi = _mm_add_epi16(
            _mm_add_epi16(_mm_unpackhi_epi8(blue, zero), _mm_unpackhi_epi8(green, zero)), _mm_unpackhi_epi8(red, zero));
        const __m128i avgLo = _mm_srli_epi16(_mm_mulhi_epu16(sumLo, third), 1);
        const __m128i avgHi = _mm_srli_epi16(_mm_mulhi_epu16(sumHi, third), 1);
        const __m128i gray = _mm_xor_si128(_mm_packus_epi16(avgLo, avgHi), flip);
        _mm_storeu_si128(v, _mm_shuffle_epi8(gray, s.spread[0]));
        _mm_storeu_si128(v + 1, _mm_shuffle_epi8(gray, s.spread[1]));
        _mm_storeu_si128(v + 2, _mm_shuffle_epi8(gray, s.spread[2]));
    }
    const std::size_t done = steps * ssse3::kPixelsPerStep;
    grayScalar(row + 3 * done, pixels - done, invert ? 0xFF : 0x00);
}

} // namespace

void rowScalar(std::uint8_t* row, std::size_t pixels, std::uint32_t, std::uint32_t)
{
    grayScalar(row, pixels, 0x00);
}

void rowSsse3(std::uint8_t* row, std::size_t pixels, std::uint32_t, std::uint32_t)
{
    graySsse3(row, pixels, false);
}

void invertedRowScalar(std::uint8_t* row, std::size_t pixels, std::uint32_t, std::uint32_t)
{
    grayScalar(row, pixels, 0xFF);
}

void invertedRowSsse3(std::uint8_t* row, std::size_t pixels, std::uint32_t, std::uint32_t)
{
    graySsse3(row, pixels, true);
}

} // namespace colour::grayscale
