/*
 * Exchanges two colours along one row of a bitmap. 32-bit pixels with the 8-8-8 masks are handled
 * as raw words, and only their low 24 colour bits are compared and replaced. Every other layout
 * goes pixel by pixel through pixel reads and setPixel.
 */
#include "mirel/ColorSwap.h"

#include "engine/graphics/Draw.h"

#include <cstring>

namespace mirel {

namespace {

// An explicit colour as a 32-bit B G R X pixel word, X left out.
std::uint32_t deviceWord(graphics::TColor c)
{
    // Red goes to bits 16 to 23 and blue to bits 0 to 7, as when the B G R X bytes are read as a
    // little-endian word. For example, red 0x12, green 0x34 and blue 0x56 give 0x00123456.
    return (std::uint32_t(graphics::redOf(c)) << 16) | (std::uint32_t(graphics::greenOf(c)) << 8) | graphics::blueOf(c);
}

void swapRow32(std::uint8_t* row, int width, std::uint32_t first, std::uint32_t second)
{
    constexpr std::uint32_t kColourBits = 0x00FFFFFF;
    for (int x = 0; x < width; ++x) {
        std::uint32_t p;
        std::memcpy(&p, row + 4 * x, 4);
        const std::uint32_t colour = p & kColourBits;
        // The top byte is carried over unchanged, and only the colour bits are swapped in.
        std::uint32_t out = p;
        if (colour == first)
            out = (p & ~kColourBits) | second;
        // This tests the colour read before any change, not out, so a pixel just turned from first
        // to second is not turned back.
        if (colour == second)
            out = (p & ~kColourBits) | first;
        std::memcpy(row + 4 * x, &out, 4);
    }
}

} // namespace

void swapColorsInRow(graphics::Bitmap& bitmap, int y, graphics::TColor first, graphics::TColor second)
{
    const int width = bitmap.width();
    if (bitmap.bitsPerPixel() == 32 && bitmap.masks() == graphics::kMasks888) {
        swapRow32(bitmap.row(y).data(), width, deviceWord(first), deviceWord(second));
        return;
    }
    for (int x = 0; x < width; ++x) {
        const graphics::TColor p = bitmap.pixel(x, y);
        // p is read once before either write, so a pixel set to second here is not set back by the
        // test below.
        if (p == first)
            graphics::setPixel(bitmap, x, y, second);
        if (p == second)
            graphics::setPixel(bitmap, x, y, first);
    }
}

} // namespace mirel
