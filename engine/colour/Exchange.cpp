// SPDX-License-Identifier: GPL-2.0-or-later
// Exchange over rows of 8-bit channels and over channels of any depth. The
// vector kernel compares 16 pixels per step with both colours and writes only
// steps that hold one; the pixels after the last full step go through the
// scalar kernel, so both always agree.
#include "engine/colour/Exchange.h"

#include "engine/colour/Refused.h"
#include "engine/colour/Ssse3Rows.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace colour::exchange {

namespace {

// A packed colour matches a pixel only if its high byte is 0.
constexpr bool isExplicit(std::uint32_t c)
{
    return (c >> 24) == 0;
}

// Nothing can change: the colours are equal, or neither can match a pixel.
constexpr bool changesNothing(const RowColours& colours)
{
    return colours.color1 == colours.color2 || (!isExplicit(colours.color1) && !isExplicit(colours.color2));
}

void storeColour(std::uint8_t* p, std::uint32_t c)
{
    p[0] = static_cast<std::uint8_t>(c & 0xFF);
    p[1] = static_cast<std::uint8_t>((c >> 8) & 0xFF);
    p[2] = static_cast<std::uint8_t>((c >> 16) & 0xFF);
}

std::uint32_t packedOf(const std::uint8_t* p)
{
    return p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
}

bool within(const std::uint8_t* p, std::uint32_t c, int tolerance)
{
    return isExplicit(c) && std::abs(int(p[0]) - int(c & 0xFF)) <= tolerance &&
           std::abs(int(p[1]) - int((c >> 8) & 0xFF)) <= tolerance &&
           std::abs(int(p[2]) - int((c >> 16) & 0xFF)) <= tolerance;
}

// Stride: bytes per pixel (the fourth byte of four is kept).
template <std::size_t Stride, class Matches>
void exchangeRow(std::uint8_t* row, std::size_t pixels, const RowColours& colours, Matches matches)
{
    for (std::size_t x = 0; x < pixels; ++x, row += Stride) {
        switch (outcome([row, matches](std::uint32_t c) { return matches(row, c); }, colours.color1, colours.color2)) {
        case Outcome::BecomesColour2:
            storeColour(row, colours.color2);
            break;
        case Outcome::BecomesColour1:
            storeColour(row, colours.color1);
            break;
        case Outcome::Stays:
            break;
        }
    }
}

template <std::size_t Stride> void exchangeScalar(std::uint8_t* row, std::size_t pixels, const RowColours& colours)
{
    if (colours.tolerance == 0) {
        if (!changesNothing(colours))
            exchangeRow<Stride>(row, pixels, colours,
                                [](const std::uint8_t* p, std::uint32_t c) { return packedOf(p) == c; });
        return;
    }
    exchangeRow<Stride>(row, pixels, colours, [tolerance = colours.tolerance](const std::uint8_t* p, std::uint32_t c) {
        return within(p, c, tolerance);
    });
}

// A colour repeated over 16 pixels, as the three vectors of their bytes.
struct ColourPattern {
    __m128i part[3];
    __m128i byte[3];
};

ColourPattern patternOf(std::uint32_t c)
{
    const std::uint8_t bytes3[3] = {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
                                    static_cast<std::uint8_t>((c >> 16) & 0xFF)};
    alignas(16) std::uint8_t bytes[ssse3::kBytesPerStep];
    for (std::size_t i = 0; i < ssse3::kBytesPerStep; i += 3) {
        bytes[i] = bytes3[0];
        bytes[i + 1] = bytes3[1];
        bytes[i + 2] = bytes3[2];
    }
    ColourPattern p{};
    for (std::size_t k = 0; k < 3; ++k) {
        p.part[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
        p.byte[k] = _mm_set1_epi8(static_cast<char>(bytes3[k]));
    }
    return p;
}

// Exact comparison; the colours differ and at least one of them can match. A
// colour that cannot match (non-zero high byte) has its enable mask cleared.
__attribute__((target("ssse3"))) void exchangeSteps(std::uint8_t* row, std::size_t steps, std::uint32_t color1,
                                                    std::uint32_t color2)
{
    const ssse3::Shuffles s = ssse3::loadShuffles();
    const ColourPattern p1 = patternOf(color1);
    const ColourPattern p2 = patternOf(color2);
    const __m128i can1 = isExplicit(color1) ? _mm_set1_epi8(-1) : _mm_setzero_si128();
    const __m128i can2 = isExplicit(color2) ? _mm_set1_epi8(-1) : _mm_setzero_si128();
    for (std::size_t k = 0; k < steps; ++k) {
        auto* v = reinterpret_cast<__m128i*>(row + ssse3::kBytesPerStep * k);
        const __m128i in[3] = {_mm_loadu_si128(v), _mm_loadu_si128(v + 1), _mm_loadu_si128(v + 2)};
        const __m128i b0 = ssse3::gather(s, 0, in[0], in[1], in[2]);
        const __m128i b1 = ssse3::gather(s, 1, in[0], in[1], in[2]);
        const __m128i b2 = ssse3::gather(s, 2, in[0], in[1], in[2]);
        const __m128i is1 = _mm_and_si128(
            can1, _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(b0, p1.byte[0]), _mm_cmpeq_epi8(b1, p1.byte[1])),
                                _mm_cmpeq_epi8(b2, p1.byte[2])));
        // Colour 1 is tested first: a pixel equal to it is never taken for colour 2.
        const __m128i is2 =
            _mm_andnot_si128(is1, _mm_and_si128(can2, _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(b0, p2.byte[0]),
                                                                                  _mm_cmpeq_epi8(b1, p2.byte[1])),
                                                                    _mm_cmpeq_epi8(b2, p2.byte[2]))));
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

std::string colourText(const DeepColour& c)
{
    char text[16];
    if (shallowOf(c))
        std::snprintf(text, sizeof text, "%02X%02X%02X", c.red / 257, c.green / 257, c.blue / 257);
    else
        std::snprintf(text, sizeof text, "%04X%04X%04X", c.red, c.green, c.blue);
    return text;
}

} // namespace

void rowScalar(std::uint8_t* row, std::size_t pixels, const RowColours& colours)
{
    exchangeScalar<3>(row, pixels, colours);
}

void rowScalar4(std::uint8_t* row, std::size_t pixels, const RowColours& colours)
{
    exchangeScalar<4>(row, pixels, colours);
}

void rowSsse3(std::uint8_t* row, std::size_t pixels, const RowColours& colours)
{
    if (colours.tolerance != 0) {
        exchangeScalar<3>(row, pixels, colours);
        return;
    }
    if (changesNothing(colours))
        return;
    const std::size_t steps = pixels / ssse3::kPixelsPerStep;
    exchangeSteps(row, steps, colours.color1, colours.color2);
    const std::size_t done = steps * ssse3::kPixelsPerStep;
    exchangeScalar<3>(row + 3 * done, pixels - done, colours);
}

ChannelExchange::ChannelExchange(const ExchangeColour& color1, const ExchangeColour& color2, int tolerance, int depth)
    : color1_(color1), color2_(color2), tolerance_(unsigned(tolerance) * 257u), unit_(65535u / ((1u << depth) - 1u)),
      depth_(depth)
{
}

void ChannelExchange::store(unsigned* ch, int count, const ExchangeColour& c) const
{
    const DeepColour& v = c.rgb;
    const bool exact = v.red % unit_ == 0 && v.green % unit_ == 0 && v.blue % unit_ == 0;
    const bool grey = v.red == v.green && v.green == v.blue;
    if (!exact || (count == 1 && !grey))
        throw ERefused({count == 1 ? graphics::ErrorCode::ColourNotExactGrey : graphics::ErrorCode::ColourNotExact,
                        {colourText(v), std::to_string(depth_)}});
    ch[0] = v.red / unit_;
    if (count == 3) {
        ch[1] = v.green / unit_;
        ch[2] = v.blue / unit_;
    }
}

} // namespace colour::exchange
