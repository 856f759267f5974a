// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/png/PngFilters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <emmintrin.h>

namespace png {

namespace {

inline std::uint8_t paeth(std::uint8_t a, std::uint8_t b, std::uint8_t c)
{
    const int pa = std::abs(int(b) - int(c));
    const int pb = std::abs(int(a) - int(c));
    const int pc = std::abs(int(a) + int(b) - 2 * int(c));
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

// Paeth and Average undone a pixel at a time with the pixel's channels side
// by side in 16-bit lanes (SSE2, on every x86-64): the bytes of a pixel
// depend on the pixel before, so this is as wide as the work gets. The pixel
// size is a constant of each copy, so that its loads and stores are single
// moves rather than calls.
// Loads of whole words only: a pixel put together in memory from smaller
// pieces and read back as one word waits for the pieces to be stored.
template <std::size_t Bpp> __m128i loadPixel(const std::uint8_t* p)
{
    std::uint64_t v = 0;
    if constexpr (Bpp == 8) {
        std::memcpy(&v, p, 8);
    } else if constexpr (Bpp == 4 || Bpp == 6) {
        std::uint32_t low = 0;
        std::memcpy(&low, p, 4);
        v = low;
        if constexpr (Bpp == 6) {
            std::uint16_t high = 0;
            std::memcpy(&high, p + 4, 2);
            v |= std::uint64_t(high) << 32;
        }
    } else {
        std::uint16_t low = 0;
        std::memcpy(&low, p, 2);
        v = low;
        if constexpr (Bpp == 3)
            v |= std::uint64_t(p[2]) << 16;
    }
    return _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(v)), _mm_setzero_si128());
}

template <std::size_t Bpp> void storePixel(std::uint8_t* p, __m128i lanes)
{
    const auto v = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(lanes, _mm_setzero_si128())));
    std::memcpy(p, &v, Bpp);
}

template <std::size_t Bpp>
void unpaethWide(const std::uint8_t* filtered, std::uint8_t* row, const std::uint8_t* prev, std::size_t length)
{
    const __m128i zero = _mm_setzero_si128();
    const auto absolute = [&](__m128i x) { return _mm_max_epi16(x, _mm_sub_epi16(zero, x)); };
    const auto select = [](__m128i mask, __m128i yes, __m128i no) {
        return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
    };
    __m128i a = zero;
    __m128i c = zero;
    for (std::size_t i = 0; i + Bpp <= length; i += Bpp) {
        const __m128i b = loadPixel<Bpp>(prev + i);
        const __m128i x = loadPixel<Bpp>(filtered + i);
        const __m128i pa = _mm_sub_epi16(b, c);
        const __m128i pb = _mm_sub_epi16(a, c);
        const __m128i pc = absolute(_mm_add_epi16(pa, pb));
        const __m128i absA = absolute(pa);
        const __m128i absB = absolute(pb);
        // Ties go to a, then b, then c.
        const __m128i predicted =
            select(_mm_cmplt_epi16(pc, _mm_min_epi16(absA, absB)), c, select(_mm_cmplt_epi16(absB, absA), b, a));
        a = _mm_and_si128(_mm_add_epi16(x, predicted), _mm_set1_epi16(0xFF));
        c = b;
        storePixel<Bpp>(row + i, a);
    }
}

template <std::size_t Bpp>
void unaverageWide(const std::uint8_t* filtered, std::uint8_t* row, const std::uint8_t* prev, std::size_t length)
{
    __m128i a = _mm_setzero_si128();
    for (std::size_t i = 0; i + Bpp <= length; i += Bpp) {
        const __m128i b = loadPixel<Bpp>(prev + i);
        const __m128i x = loadPixel<Bpp>(filtered + i);
        a = _mm_and_si128(_mm_add_epi16(x, _mm_srli_epi16(_mm_add_epi16(a, b), 1)), _mm_set1_epi16(0xFF));
        storePixel<Bpp>(row + i, a);
    }
}

// The wide forms for the pixel sizes PNG has above one byte; false for others.
bool undoWide(int type, const std::uint8_t* filtered, std::uint8_t* row, const std::uint8_t* prev, std::size_t length,
              std::size_t bpp)
{
    if (prev == nullptr || length % bpp != 0)
        return false;
    const auto pick = [&]<std::size_t Bpp>() {
        if (type == 4)
            unpaethWide<Bpp>(filtered, row, prev, length);
        else
            unaverageWide<Bpp>(filtered, row, prev, length);
        return true;
    };
    switch (bpp) {
    case 2:
        return pick.template operator()<2>();
    case 3:
        return pick.template operator()<3>();
    case 4:
        return pick.template operator()<4>();
    case 6:
        return pick.template operator()<6>();
    case 8:
        return pick.template operator()<8>();
    default:
        return false;
    }
}

} // namespace

bool unfilterRow(int type, const std::uint8_t* filtered, std::uint8_t* row, const std::uint8_t* prev,
                 std::size_t length, std::size_t bpp)
{
    // Every byte of filtered is read before the byte of row at its place is
    // written: row may lie at or before filtered in one buffer.
    const std::size_t head = std::min(bpp, length);
    switch (type) {
    case 0:
        std::memmove(row, filtered, length);
        return true;
    case 1:
        std::memmove(row, filtered, head);
        for (std::size_t i = head; i < length; ++i)
            row[i] = static_cast<std::uint8_t>(filtered[i] + row[i - bpp]);
        return true;
    case 2:
        if (prev == nullptr)
            std::memmove(row, filtered, length);
        else
            for (std::size_t i = 0; i < length; ++i)
                row[i] = static_cast<std::uint8_t>(filtered[i] + prev[i]);
        return true;
    case 3:
        if (undoWide(type, filtered, row, prev, length, bpp))
            return true;
        for (std::size_t i = 0; i < length; ++i) {
            const unsigned a = i >= bpp ? row[i - bpp] : 0u;
            const unsigned b = prev != nullptr ? prev[i] : 0u;
            row[i] = static_cast<std::uint8_t>(filtered[i] + ((a + b) >> 1));
        }
        return true;
    case 4:
        if (undoWide(type, filtered, row, prev, length, bpp))
            return true;
        for (std::size_t i = 0; i < length; ++i) {
            const std::uint8_t a = i >= bpp ? row[i - bpp] : 0;
            const std::uint8_t b = prev != nullptr ? prev[i] : 0;
            const std::uint8_t c = prev != nullptr && i >= bpp ? prev[i - bpp] : 0;
            row[i] = static_cast<std::uint8_t>(filtered[i] + paeth(a, b, c));
        }
        return true;
    default:
        return false;
    }
}

namespace {

// Sum of the bytes read as signed magnitudes (0..128 each).
std::uint64_t signedSum(const std::uint8_t* bytes, std::size_t length)
{
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned v = bytes[i];
        sum += v < 128 ? v : 256 - v;
    }
    return sum;
}

void filterRowSub(const std::uint8_t* row, std::size_t length, std::size_t bpp, std::uint8_t* filtered)
{
    const std::size_t head = std::min(bpp, length);
    std::memcpy(filtered, row, head);
    for (std::size_t i = head; i < length; ++i)
        filtered[i] = static_cast<std::uint8_t>(row[i] - row[i - bpp]);
}

void filterRowUp(const std::uint8_t* row, const std::uint8_t* prev, std::size_t length, std::uint8_t* filtered)
{
    if (prev == nullptr) {
        std::memcpy(filtered, row, length);
        return;
    }
    for (std::size_t i = 0; i < length; ++i)
        filtered[i] = static_cast<std::uint8_t>(row[i] - prev[i]);
}

void filterRowAverage(const std::uint8_t* row, const std::uint8_t* prev, std::size_t length, std::size_t bpp,
                      std::uint8_t* filtered)
{
    const std::size_t head = std::min(bpp, length);
    if (prev == nullptr) {
        std::memcpy(filtered, row, head);
        for (std::size_t i = head; i < length; ++i)
            filtered[i] = static_cast<std::uint8_t>(row[i] - (row[i - bpp] >> 1));
        return;
    }
    for (std::size_t i = 0; i < head; ++i)
        filtered[i] = static_cast<std::uint8_t>(row[i] - (prev[i] >> 1));
    for (std::size_t i = head; i < length; ++i)
        filtered[i] = static_cast<std::uint8_t>(row[i] - ((unsigned(row[i - bpp]) + unsigned(prev[i])) >> 1));
}

} // namespace

void filterRow(int type, const std::uint8_t* row, const std::uint8_t* prev, std::size_t length, std::size_t bpp,
               std::uint8_t* out)
{
    out[0] = static_cast<std::uint8_t>(type);
    switch (type) {
    case 0:
        std::memcpy(out + 1, row, length);
        break;
    case 1:
        filterRowSub(row, length, bpp, out + 1);
        break;
    case 2:
        filterRowUp(row, prev, length, out + 1);
        break;
    case 3:
        filterRowAverage(row, prev, length, bpp, out + 1);
        break;
    default:
        filterRowPaeth(row, prev, length, bpp, out);
        break;
    }
}

int filterRowAdaptive(const std::uint8_t* row, const std::uint8_t* prev, std::size_t length, std::size_t bpp,
                      std::uint8_t* out, std::uint8_t* scratch)
{
    // The best row so far stays in out; each other candidate is made in a
    // scratch row, and a better one swaps places with it.
    std::uint8_t* best = out;
    std::uint8_t* candidate = scratch;
    std::uint8_t* spare = scratch + length + 1;
    filterRow(0, row, prev, length, bpp, best);
    std::uint64_t bestSum = signedSum(best + 1, length);
    int bestType = 0;
    for (int type = 1; type <= 4; ++type) {
        filterRow(type, row, prev, length, bpp, candidate);
        const std::uint64_t sum = signedSum(candidate + 1, length);
        if (sum < bestSum) {
            bestSum = sum;
            bestType = type;
            std::swap(best, candidate);
            if (candidate == out)
                candidate = spare;
        }
    }
    if (best != out)
        std::memcpy(out, best, length + 1);
    return bestType;
}

void filterRowPaeth(const std::uint8_t* row, const std::uint8_t* prev, std::size_t length, std::size_t bpp,
                    std::uint8_t* out)
{
    out[0] = 4;
    std::uint8_t* filtered = out + 1;
    const std::size_t head = std::min(bpp, length);
    for (std::size_t i = 0; i < head; ++i) // a = c = 0: Paeth predicts b
        filtered[i] = static_cast<std::uint8_t>(row[i] - (prev != nullptr ? prev[i] : 0));
    if (prev == nullptr) { // b = c = 0: Paeth predicts a
        for (std::size_t i = head; i < length; ++i)
            filtered[i] = static_cast<std::uint8_t>(row[i] - row[i - bpp]);
        return;
    }
    // No dependence between bytes: written without branches so that the
    // compiler can do many at once.
    for (std::size_t i = head; i < length; ++i) {
        const int a = row[i - bpp];
        const int b = prev[i];
        const int c = prev[i - bpp];
        const int pa = std::abs(b - c);
        const int pb = std::abs(a - c);
        const int pc = std::abs(a + b - 2 * c);
        const int predicted = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
        filtered[i] = static_cast<std::uint8_t>(row[i] - predicted);
    }
}

} // namespace png
