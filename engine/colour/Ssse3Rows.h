// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the SSSE3 kernels share: 16 pixels (48 bytes, three vectors) per step,
// their three channels gathered into vectors of their own with byte shuffles and
// spread back out. Include only from the kernels' own files.

#include <immintrin.h>

#include <array>
#include <cstdint>

namespace colour::ssse3 {

inline constexpr std::size_t kPixelsPerStep = 16;
inline constexpr std::size_t kBytesPerStep = 3 * kPixelsPerStep;

using ByteMask = std::array<std::int8_t, 16>;

// Shuffle that gathers `channel` (0 blue, 1 green, 2 red) of the 16 pixels from
// vector `part` of the three; lanes whose byte lies in another vector get 0.
constexpr ByteMask gatherMask(int channel, int part)
{
    ByteMask m{};
    for (int i = 0; i < 16; ++i) {
        const int byte = 3 * i + channel;
        m[static_cast<std::size_t>(i)] = byte / 16 == part ? static_cast<std::int8_t>(byte % 16) : std::int8_t(-128);
    }
    return m;
}

// Shuffle that spreads one value per pixel over the pixel's three bytes, for
// vector `part` of the three.
constexpr ByteMask spreadMask(int part)
{
    ByteMask m{};
    for (int j = 0; j < 16; ++j)
        m[static_cast<std::size_t>(j)] = static_cast<std::int8_t>((16 * part + j) / 3);
    return m;
}

inline constexpr std::array<std::array<ByteMask, 3>, 3> kGather = {{
    {gatherMask(0, 0), gatherMask(0, 1), gatherMask(0, 2)},
    {gatherMask(1, 0), gatherMask(1, 1), gatherMask(1, 2)},
    {gatherMask(2, 0), gatherMask(2, 1), gatherMask(2, 2)},
}};
inline constexpr std::array<ByteMask, 3> kSpread = {spreadMask(0), spreadMask(1), spreadMask(2)};

struct Shuffles {
    __m128i gather[3][3];
    __m128i spread[3];
};

__attribute__((target("ssse3"))) inline Shuffles loadShuffles()
{
    Shuffles s{};
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t p = 0; p < 3; ++p)
            s.gather[c][p] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kGather[c][p].data()));
    for (std::size_t p = 0; p < 3; ++p)
        s.spread[p] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSpread[p].data()));
    return s;
}

// One channel of the 16 pixels held in a, b, c.
__attribute__((target("ssse3"))) inline __m128i gather(const Shuffles& s, int channel, __m128i a, __m128i b, __m128i c)
{
    return _mm_or_si128(
        _mm_or_si128(_mm_shuffle_epi8(a, s.gather[channel][0]), _mm_shuffle_epi8(b, s.gather[channel][1])),
        _mm_shuffle_epi8(c, s.gather[channel][2]));
}

} // namespace colour::ssse3
