// SSSE3 kernels: 16 pixels (48 bytes, three vectors) per step. The three
// channels are gathered into vectors of their own with byte shuffles, worked on
// lane by lane, and spread back out; the pixels after the last full step go
// through the scalar kernel, so both always agree.
#include "engine/colour/ProcessRowKernels.h"

#include <array>
#include <cstddef>

#include <immintrin.h>

namespace colour::kernels {

namespace {

using ByteMask = std::array<std::int8_t, 16>;

// Shuffle that gathers `channel` (0 blue, 1 green, 2 red) of the 16 pixels from
// vector `part` of the three; lanes whose byte lies in another vector get 0.
constexpr ByteMask gatherMask(int channel, int part)
{
    ByteMask m{};
    for (int i = 0; i < 16; ++i) {
        const int byte = 3 * i + channel;
        m[i] = byte / 16 == part ? static_cast<std::int8_t>(byte % 16) : std::int8_t(-128);
    }
    return m;
}

// Shuffle that spreads one value per pixel over the pixel's three bytes, for
// vector `part` of the three.
constexpr ByteMask spreadMask(int part)
{
    ByteMask m{};
    for (int j = 0; j < 16; ++j)
        m[j] = static_cast<std::int8_t>((16 * part + j) / 3);
    return m;
}

constexpr std::array<std::array<ByteMask, 3>, 3> kGather = {{
    {gatherMask(0, 0), gatherMask(0, 1), gatherMask(0, 2)},
    {gatherMask(1, 0), gatherMask(1, 1), gatherMask(1, 2)},
    {gatherMask(2, 0), gatherMask(2, 1), gatherMask(2, 2)},
}};
constexpr std::array<ByteMask, 3> kSpread = {spreadMask(0), spreadMask(1), spreadMask(2)};

struct Shuffles {
    __m128i gather[3][3];
    __m128i spread[3];
};

__attribute__((target("ssse3"))) Shuffles loadShuffles()
{
    Shuffles s{};
    for (int c = 0; c < 3; ++c)
        for (int p = 0; p < 3; ++p)
            s.gather[c][p] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kGather[c][p].data()));
    for (int p = 0; p < 3; ++p)
        s.spread[p] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSpread[p].data()));
    return s;
}

__attribute__((target("ssse3"))) inline __m128i gather(const Shuffles& s, int channel, __m128i a, __m128i b, __m128i c)
{
    return _mm_or_si128(
        _mm_or_si128(_mm_shuffle_epi8(a, s.gather[channel][0]), _mm_shuffle_epi8(b, s.gather[channel][1])),
        _mm_shuffle_epi8(c, s.gather[channel][2]));
}

void invertBytes(std::uint8_t* p, std::size_t n)
{
    const __m128i ones = _mm_set1_epi8(-1);
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        for (std::size_t k = 0; k < 64; k += 16) {
            auto* v = reinterpret_cast<__m128i*>(p + i + k);
            _mm_storeu_si128(v, _mm_xor_si128(_mm_loadu_si128(v), ones));
        }
    }
    for (; i + 16 <= n; i += 16) {
        auto* v = reinterpret_cast<__m128i*>(p + i);
        _mm_storeu_si128(v, _mm_xor_si128(_mm_loadu_si128(v), ones));
    }
    for (; i < n; ++i)
        p[i] = static_cast<std::uint8_t>(~p[i]);
}

__attribute__((target("ssse3"))) void grayPixels(std::uint8_t* row, std::size_t steps, bool invert)
{
    const Shuffles s = loadShuffles();
    const __m128i zero = _mm_setzero_si128();
    const __m128i third = _mm_set1_epi16(static_cast<short>(0xAAAB)); // (S * 0xAAAB) >> 17 == S / 3 for S < 2^16
    const __m128i flip = invert ? _mm_set1_epi8(-1) : zero;
    for (std::size_t k = 0; k < steps; ++k) {
        auto* v = reinterpret_cast<__m128i*>(row + 48 * k);
        const __m128i a = _mm_loadu_si128(v);
        const __m128i b = _mm_loadu_si128(v + 1);
        const __m128i c = _mm_loadu_si128(v + 2);
        const __m128i blue = gather(s, 0, a, b, c);
        const __m128i green = gather(s, 1, a, b, c);
        const __m128i red = gather(s, 2, a, b, c);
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
    alignas(16) std::uint8_t bytes[48];
    for (int i = 0; i < 48; i += 3) {
        bytes[i] = blue;
        bytes[i + 1] = green;
        bytes[i + 2] = red;
    }
    ColorPattern p{};
    for (int k = 0; k < 3; ++k)
        p.part[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
    p.blue = _mm_set1_epi8(static_cast<char>(blue));
    p.green = _mm_set1_epi8(static_cast<char>(green));
    p.red = _mm_set1_epi8(static_cast<char>(red));
    return p;
}

// color1 and color2 differ and at least one of them can match; a colour that
// cannot match (non-zero high byte) is given with its enable mask cleared.
__attribute__((target("ssse3"))) void exchangePixels(std::uint8_t* row, std::size_t steps, std::uint32_t color1,
                                                     std::uint32_t color2)
{
    const Shuffles s = loadShuffles();
    const ColorPattern p1 = patternOf(color1);
    const ColorPattern p2 = patternOf(color2);
    const __m128i can1 = (color1 >> 24) == 0 ? _mm_set1_epi8(-1) : _mm_setzero_si128();
    const __m128i can2 = (color2 >> 24) == 0 ? _mm_set1_epi8(-1) : _mm_setzero_si128();
    for (std::size_t k = 0; k < steps; ++k) {
        auto* v = reinterpret_cast<__m128i*>(row + 48 * k);
        const __m128i in[3] = {_mm_loadu_si128(v), _mm_loadu_si128(v + 1), _mm_loadu_si128(v + 2)};
        const __m128i blue = gather(s, 0, in[0], in[1], in[2]);
        const __m128i green = gather(s, 1, in[0], in[1], in[2]);
        const __m128i red = gather(s, 2, in[0], in[1], in[2]);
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
        for (int part = 0; part < 3; ++part) {
            const __m128i to2 = _mm_shuffle_epi8(is1, s.spread[part]);
            const __m128i to1 = _mm_shuffle_epi8(is2, s.spread[part]);
            const __m128i kept = _mm_andnot_si128(_mm_or_si128(to1, to2), in[part]);
            const __m128i changed = _mm_or_si128(_mm_and_si128(to2, p2.part[part]), _mm_and_si128(to1, p1.part[part]));
            _mm_storeu_si128(v + part, _mm_or_si128(kept, changed));
        }
    }
}

} // namespace

bool hasSsse3()
{
    static const bool supported = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return supported;
}

void processRowSsse3(std::uint8_t* row, std::int32_t width, ProcessMode mode, std::uint32_t color1,
                     std::uint32_t color2)
{
    if (width <= 0)
        return;
    const std::size_t pixels = static_cast<std::size_t>(width);
    const std::size_t steps = pixels / 16;
    const std::size_t done = steps * 16;
    switch (mode) {
    case kModeInvert:
        invertBytes(row, 3 * pixels);
        return;
    case kModeGray:
    case kModeInvertGray:
        grayPixels(row, steps, mode == kModeInvertGray);
        break;
    case kModeExchange:
        if (color1 == color2 || ((color1 >> 24) != 0 && (color2 >> 24) != 0))
            return;
        exchangePixels(row, steps, color1, color2);
        break;
    default:
        return;
    }
    processRowScalar(row + 3 * done, static_cast<std::int32_t>(pixels - done), mode, color1, color2);
}

} // namespace colour::kernels
