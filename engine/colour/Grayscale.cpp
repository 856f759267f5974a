// SPDX-License-Identifier: GPL-2.0-or-later
// Grayscale and inverted grayscale over rows of 8-bit channels. The vector
// kernel averages 16 pixels per step; the pixels after the last full step go
// through the scalar kernel, so both always agree.
#include "engine/colour/Grayscale.h"

#include "engine/colour/Invert.h"
#include "engine/colour/Ssse3Rows.h"

namespace colour::grayscale {

namespace {

// Stride: bytes per pixel (the fourth byte of four is kept).
template <std::size_t Stride, bool Inverted> void grayScalar(std::uint8_t* row, std::size_t pixels)
{
    // With Stride 4 the pointer steps over the fourth byte, which is never written.
    for (std::size_t x = 0; x < pixels; ++x, row += Stride) {
        // The row holds B, G, R, so the bytes are passed in reverse as red, green, blue.
        const unsigned a = average(row[2], row[1], row[0]);
        // The inverted form is 255 minus the average, not the average of inverted channels.
        const auto v = static_cast<std::uint8_t>(Inverted ? invert::channel(a, 0xFF) : a);
        row[0] = row[1] = row[2] = v;
    }
}

__attribute__((target("ssse3"))) void graySsse3(std::uint8_t* row, std::size_t pixels, bool inverted)
{
    const std::size_t steps = pixels / ssse3::kPixelsPerStep;
    const ssse3::Shuffles s = ssse3::loadShuffles();
    const __m128i zero = _mm_setzero_si128();
    // _mm_mulhi_epu16 keeps the top 16 bits of the product, and the shift by 1 below makes the
    // total shift 17. For S = 5: 5 * 43691 = 218455, and 218455 >> 17 = 1. For S = 765: the result
    // is 255.
    const __m128i third = _mm_set1_epi16(static_cast<short>(0xAAAB)); // (S * 0xAAAB) >> 17 == S / 3 for S < 2^16
    const __m128i flip = inverted ? _mm_set1_epi8(-1) : zero;         // XOR with all ones is 255 - v
    for (std::size_t k = 0; k < steps; ++k) {
        auto* v = reinterpret_cast<__m128i*>(row + ssse3::kBytesPerStep * k);
        const __m128i a = _mm_loadu_si128(v);
        const __m128i b = _mm_loadu_si128(v + 1);
        const __m128i c = _mm_loadu_si128(v + 2);
        const __m128i blue = ssse3::gather(s, 0, a, b, c);
        const __m128i green = ssse3::gather(s, 1, a, b, c);
        const __m128i red = ssse3::gather(s, 2, a, b, c);
        // Channels are widened to 16 bits before adding, because three bytes can sum to 765. The
        // low eight pixels go in one vector and the high eight in the other.
        const __m128i sumLo = _mm_add_epi16(
            _mm_add_epi16(_mm_unpacklo_epi8(blue, zero), _mm_unpacklo_epi8(green, zero)), _mm_unpacklo_epi8(red, zero));
        const __m128i sumHi = _mm_add_epi16(
            _mm_add_epi16(_mm_unpackhi_epi8(blue, zero), _mm_unpackhi_epi8(green, zero)), _mm_unpackhi_epi8(red, zero));
        const __m128i avgLo = _mm_srli_epi16(_mm_mulhi_epu16(sumLo, third), 1);
        const __m128i avgHi = _mm_srli_epi16(_mm_mulhi_epu16(sumHi, third), 1);
        // Every average is at most 255, so the saturating pack never clamps. XOR with flip then
        // gives the same value as invert::channel(a, 0xFF).
        const __m128i gray = _mm_xor_si128(_mm_packus_epi16(avgLo, avgHi), flip);
        // Each spread shuffle copies every pixel's grey byte into all three of that pixel's bytes
        // within one 16-byte part.
        _mm_storeu_si128(v, _mm_shuffle_epi8(gray, s.spread[0]));
        _mm_storeu_si128(v + 1, _mm_shuffle_epi8(gray, s.spread[1]));
        _mm_storeu_si128(v + 2, _mm_shuffle_epi8(gray, s.spread[2]));
    }
    // The leftover pixels, fewer than one step, use the scalar kernel with the same inversion. It
    // starts 3 bytes per pixel past the processed steps.
    const std::size_t done = steps * ssse3::kPixelsPerStep;
    if (inverted)
        grayScalar<3, true>(row + 3 * done, pixels - done);
    else
        grayScalar<3, false>(row + 3 * done, pixels - done);
}

} // namespace

// The colours are ignored; the signature only matches the RowKernels table entries.
void rowScalar(std::uint8_t* row, std::size_t pixels, const RowColours&)
{
    grayScalar<3, false>(row, pixels);
}

void rowSsse3(std::uint8_t* row, std::size_t pixels, const RowColours&)
{
    graySsse3(row, pixels, false);
}

void rowScalar4(std::uint8_t* row, std::size_t pixels, const RowColours&)
{
    grayScalar<4, false>(row, pixels);
}

void invertedRowScalar(std::uint8_t* row, std::size_t pixels, const RowColours&)
{
    grayScalar<3, true>(row, pixels);
}

void invertedRowSsse3(std::uint8_t* row, std::size_t pixels, const RowColours&)
{
    graySsse3(row, pixels, true);
}

void invertedRowScalar4(std::uint8_t* row, std::size_t pixels, const RowColours&)
{
    grayScalar<4, true>(row, pixels);
}

} // namespace colour::grayscale
