/*
 * Writes colors into bitmaps of the supported depths: setPixel converts one TColor to the
 * destination's format, packing it through the bit masks for 16- and 32-bit pixels, storing blue,
 * green and red bytes for 24-bit ones and choosing the nearest palette entry for 1- to 8-bit ones.
 * draw copies a source bitmap through setPixel one pixel at a time, so every copied pixel gets the
 * same conversion and clipping.
 */
#include "platform/graphics/Draw.h"

#include <algorithm>
#include <limits>

namespace graphics {

namespace {

// Packs an 8-bit channel into a mask, rounding to the nearest representable level.
std::uint32_t pack(std::uint8_t value, std::uint32_t mask)
{
    // An empty mask gives 0, which also keeps the shift search below from looping forever.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    const std::uint32_t m = mask >> shift;
    // Rounds value * m / 255 to the nearest level: for mask 0xF800 the shift is 11 and m is 31, so
    // 128 gives (3968 + 127) / 255 = 16 and 255 gives 31.
    const std::uint32_t level = static_cast<std::uint32_t>((static_cast<std::uint64_t>(value) * m + 127u) / 255u);
    return (level << shift) & mask;
}

// Uses squared RGB distance; ties keep the lower index, an exact match ends the search, and an
// empty palette yields 0.
int nearestIndex(const std::vector<PaletteEntry>& palette, TColor c)
{
    int best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const long dr = long(palette[i].red) - redOf(c);
        const long dg = long(palette[i].green) - greenOf(c);
        const long db = long(palette[i].blue) - blueOf(c);
        const long d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
            if (d == 0)
                break;
        }
    }
    return best;
}

} // namespace

void setPixel(Bitmap& dst, int x, int y, TColor c)
{
    if (x < 0 || y < 0 || x >= dst.width() || y >= dst.height())
        return;
    std::uint8_t* p = dst.row(y).data();
    const int bpp = dst.bitsPerPixel();
    switch (bpp) {
    case 1:
    case 2:
    case 4:
    case 8: {
        const int perByte = 8 / bpp;
        // The leftmost pixel sits in the high bits: at 4 bits per pixel, x = 2 gets shift 4 and x
        // = 3 gets shift 0.
        const int shift = (perByte - 1 - x % perByte) * bpp;
        const auto mask = static_cast<std::uint8_t>(((1u << bpp) - 1u) << shift);
        const auto index = static_cast<unsigned>(nearestIndex(dst.palette(), c));
        std::uint8_t& byte = p[x / perByte];
        byte = static_cast<std::uint8_t>((byte & ~mask) | ((index << shift) & mask));
        break;
    }
    case 16: {
        const BitMasks& m = dst.masks();
        const std::uint32_t v = pack(redOf(c), m.red) | pack(greenOf(c), m.green) | pack(blueOf(c), m.blue);
        // Both packed formats are stored little-endian.
        p[2 * x] = static_cast<std::uint8_t>(v);
        p[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
        break;
    }
    case 24:
        p[3 * x] = blueOf(c);
        p[3 * x + 1] = greenOf(c);
        p[3 * x + 2] = redOf(c);
        break;
    case 32: {
        const BitMasks& m = dst.masks();
        const std::uint32_t v = pack(redOf(c), m.red) | pack(greenOf(c), m.green) | pack(blueOf(c), m.blue);
        p[4 * x] = static_cast<std::uint8_t>(v);
        p[4 * x + 1] = static_cast<std::uint8_t>(v >> 8);
        p[4 * x + 2] = static_cast<std::uint8_t>(v >> 16);
        p[4 * x + 3] = static_cast<std::uint8_t>(v >> 24);
        break;
    }
    default:
        break;
    }
}

void draw(Bitmap& dst, const Bitmap& src, int x, int y)
{
    const int x0 = std::max(0, x);
    const int y0 = std::max(0, y);
    // The ends are computed in long so that x + width cannot overflow int; x = -5 with a 10-wide
    // source starts at 0 and reads source column 5.
    const int x1 = static_cast<int>(std::min<long>(dst.width(), long(x) + src.width()));
    const int y1 = static_cast<int>(std::min<long>(dst.height(), long(y) + src.height()));
    for (int ty = y0; ty < y1; ++ty)
        for (int tx = x0; tx < x1; ++tx)
            setPixel(dst, tx, ty, src.pixel(tx - x, ty - y));
}

} // namespace graphics
