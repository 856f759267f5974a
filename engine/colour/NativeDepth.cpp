// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/colour/BitmapPaths.h"

#include "engine/colour/Invert.h"
#include "engine/graphics/ChannelField.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <vector>

namespace colour::paths {

using graphics::Bitmap;
using graphics::BitMasks;
using graphics::ChannelField;

namespace {

// Reads 1 to 4 bytes little-endian: bytes {0x34, 0x12} give 0x1234.
std::uint32_t loadPixel(const std::uint8_t* p, std::size_t bytes)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        v |= std::uint32_t(p[i]) << (8 * i);
    return v;
}

void storePixel(std::uint8_t* p, std::size_t bytes, std::uint32_t v)
{
    for (std::size_t i = 0; i < bytes; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

// Only 16- and 32-bit pixels qualify. Any alpha mask sends the bitmap here. The 555 and 565
// layouts do not, and otherwise a bitmap qualifies when some channel is not exactly 8 bits wide.
bool takesNativeDepth(const Bitmap& bitmap)
{
    const int bpp = bitmap.bitsPerPixel();
    if (bpp != 16 && bpp != 32)
        return false;
    const BitMasks& m = bitmap.masks();
    if (m.alpha != 0)
        return true;
    if (bpp == 16 && (m == graphics::kMasks555 || m == graphics::kMasks565))
        return false;
    return std::popcount(m.red) != 8 || std::popcount(m.green) != 8 || std::popcount(m.blue) != 8;
}

// Invert works on the native bits directly. The other rules go through a per-row 8-bit B, G, R
// copy.
BitmapPass nativeDepth(Bitmap& bitmap, const Rule& rule, const StopRequest& stop)
{
    const BitMasks& m = bitmap.masks();
    const std::uint32_t colourBits = m.red | m.green | m.blue;
    const std::size_t bytes = static_cast<std::size_t>(bitmap.bitsPerPixel() / 8);
    const std::size_t width = static_cast<std::size_t>(bitmap.width());

    bool changed = false;
    if (rule.operation == Operation::Invert) {
        for (int y = 0; y < bitmap.height(); ++y) {
            std::uint8_t* p = bitmap.row(y).data();
            for (std::size_t x = 0; x < width; ++x, p += bytes) {
                const std::uint32_t v = loadPixel(p, bytes);
                // Flipping only the colour bits leaves alpha and unused bits as they were.
                const std::uint32_t inverted = invert::bitFields(v, colourBits);
                changed = changed || inverted != v;
                storePixel(p, bytes, inverted);
            }
            // The stop request is checked after each whole row, so a row is never left half done.
            if (stopped(stop))
                return {false, changed};
        }
        return {true, changed};
    }

    // The other rules decide on the colour as the 24-bit working copy sees it;
    // a pixel the rule leaves as it is keeps its own low bits.
    const RowRule rowRule(rule);
    const ChannelField red(m.red), green(m.green), blue(m.blue);
    // Both buffers are allocated once and reused for every row.
    std::vector<std::uint8_t> seen(3 * width);
    std::vector<std::uint8_t> ruled(3 * width);
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* row = bitmap.row(y).data();
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint32_t v = loadPixel(row + x * bytes, bytes);
            seen[3 * x] = blue.toByte(v);
            seen[3 * x + 1] = green.toByte(v);
            seen[3 * x + 2] = red.toByte(v);
        }
        // The untouched copy lets each pixel be compared with what the rule made of it.
        ruled = seen;
        rowRule.apply(ruled.data(), width);
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t* out = &ruled[3 * x];
            // Skipping a pixel whose bytes are unchanged keeps its native low bits, which the
            // 8-bit view would otherwise round away.
            if (std::memcmp(out, &seen[3 * x], 3) == 0)
                continue;
            std::uint8_t* p = row + x * bytes;
            const std::uint32_t v = loadPixel(p, bytes);
            // Bits outside the three colour masks are carried over unchanged into the stored
            // pixel.
            const std::uint32_t kept = v & ~colourBits; // alpha and unused bits
            const std::uint32_t stored = kept | blue.fromByte(out[0]) | green.fromByte(out[1]) | red.fromByte(out[2]);
            changed = changed || stored != v;
            storePixel(p, bytes, stored);
        }
        if (stopped(stop))
            return {false, changed};
    }
    return {true, changed};
}

} // namespace colour::paths
