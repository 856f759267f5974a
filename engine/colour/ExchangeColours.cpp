// Exchange, per row. The vector kernel compares 16 pixels per step with both
// colours and writes only steps that hold one; the pixels after the last full
// step go through the scalar kernel, so both always agree.
#include "engine/colour/ExchangeColours.h"

#include "engine/colour/Ssse3Rows.h"

namespace colour::exchange {

namespace {

// A packed colour matches a pixel only if its high byte is 0.
constexpr bool isExplicit(std::uint32_t c)
{
    return (c >> 24) == 0;
}

// Nothing can change: the colours are equal, or neither can match a pixel.
constexpr bool changesNothing(std::uint32_t color1, std::uint32_t color2)
{
    return color1 == color2 || (!isExplicit(color1) && !isExplicit(color2));
}

void storeColor(std::uint8_t* p, std::uint32_t c)
{
    p[0] = static_cast<std::uint8_t>((c >> 16) & 0xFF);
    p[1] = static_cast<std::uint8_t>((c >> 8) & 0xFF);
    p[2] = static_cast<std::uint8_t>(c & 0xFF);
}

// A colour repeated over 16 pixels, as the three vectors of their bytes.
struct ColorPattern {
    __m128i part[3];
    __m128i blue, green, red;
};

ColorPattern patternOf(std::uint32_t c)
{
    const auto blue = static_cast<std::uint8_t>((c >> 16) & 0xFF);
    const auto green = static_cast<std::uint8_t>((c >> 8) & 0xFF);
    const auto red = static_cast<std::uint8_t>(c & 0xFF);
    alignas(16) std::uint8_t bytes[ssse3::kBytesPerStep];
    for (std::size_t i = 0; i < ssse3::kBytesPerStep; i += 3) {
        bytes[i] = blue;
        bytes[i + 1] = green;
        bytes[i + 2] = red;
    }
    ColorPattern p{};
    for (std::size_t k = 0; k < 3; ++k)
        p.part[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
    p.blue = _mm_set1_epi8(static_cast<char>(blue));
    p.green = _mm_set1_epi8(static_cast<char>(green));
    p.red = _mm_set1_epi8(static_cast<char>(red));
    return p;
}

// color1 and color2 differ and at least one of them can match; a colour that
// cannot match (non-zero high byte) has its enable mask cleared.
__attribute__((target("ssse3"))) void exchangeSteps(std::uint8_t* row, std::size_t steps, std::uint32_t color1,
                                                    std::uint32_t color2)
{
    const ssse3::Shuffles s = ssse3::loadShuffles();
    const ColorPattern p1 = patternOf(color1);
    const ColorPattern p2 = patternOf(color2);
    const __m128i can1 = isExplicit(color1) ? _mm_set1_epi8(-1) : _mm_setzero_si128();
    const __m128i can2 = isExplicit(color2) ? _mm_set1_epi8(-1) : _mm_setzero_si128();
    for (std::size_t k = 0; k < steps; ++k) {
        auto* v = reinterpret_cast<__m128i*>(row + ssse3::kBytesPerStep * k);
        const __m128i in[3] = {_mm_loadu_si128(v), _mm_loadu_si128(v + 1), _mm_loadu_si128(v + 2)};
        const __m128i blue = ssse3::gather(s, 0, in[0], in[1], in[2]);
        const __m128i green = ssse3::gather(s, 1, in[0], in[1], in[2]);
        const __m128i red = ssse3::gather(s, 2, in[0], in[1], in[2]);
        const __m128i is1 = _mm_and_si128(
            can1, _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(blue, p1.blue), _mm_cmpeq_epi8(green, p1.green)),
                                _mm_cmpeq_epi8(red, p1.red)));
        // Colour 1 is tested first: a pixel equal to it is never taken for colour 2.
        const __m128i is2 =
            _mm_andnot_si128(is1, _mm_and_si128(can2, _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(blue, p2.blue),
                                                                                  _mm_cmpeq_epi8(green, p2.green)),
                                                                    _mm_cmpeq_epi8(red, p2.red))));
        if (_mm_movemask_epi8(_mm_or_si128(is1, is2)) == 0)
            continue; // the usual case: nothing to write
        for (std::size_t part = 0; part < 3; ++part) {
            const __m128i to2 = _mm_shuffle_epi8(is1, s.spread[part]);
            const __m128i to1 = _mm_shuffle_epi8(is2, s.spread[part]);
            const __m128i kept = _mm_andnot_si128(_mm_or_si128(to1, to2), in[part]);
            const __m128i changed = _mm_or_si128(_mm_and_si128(to2, p2.part[part]), _mm_and_si128(to1, p1.part[part]));
            _mm_storeu_si128(v + part, _mm_or_si128(kept, changed));
        }
    }
}

} // namespace

void rowScalar(std::uint8_t* row, std::size_t pixels, std::uint32_t color1, std::uint32_t color2)
{
    if (changesNothing(color1, color2))
        return;
    for (std::size_t x = 0; x < pixels; ++x) {
        std::uint8_t* p = row + 3 * x;
        const std::uint32_t packed = p[2] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[0]) << 16);
        if (packed == color1)
            storeColor(p, color2);
        else if (packed == color2)
            storeColor(p, color1);
    }
}

void rowSsse3(std::uint8_t* row, std::size_t pixels, std::uint32_t color1, std::uint32_t color2)
{
    if (changesNothing(color1, color2))
        return;
    const std::size_t steps = pixels / ssse3::kPixelsPerStep;
    exchangeSteps(row, steps, color1, color2);
    const std::size_t done = steps * ssse3::kPixelsPerStep;
    rowScalar(row + 3 * done, pixels - done, color1, color2);
}

} // namespace colour::exchange
