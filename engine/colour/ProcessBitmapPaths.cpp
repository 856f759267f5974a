/*
 * Implements the processing paths as the tolerance-taking Within functions, with each plain entry
 * point calling its Within form with tolerance 0. throughWorkingCopyWithin draws the bitmap onto a
 * 24-bit copy, runs ProcessRowWithin on each row and draws the copy back, while inPlace24Within
 * runs directly on the bitmap's own rows. indexedWithin first builds a map from every possible
 * palette index to the index that drawing stores for that entry's transformed colour, using a 1 x
 * 1 probe bitmap. It then rewrites the pixel bytes through that map, a whole byte of packed
 * indices at a time.
 */
#include "engine/colour/ProcessBitmapPaths.h"

#include "engine/colour/ProcessRow.h"
#include "engine/graphics/Draw.h"

#include <array>
#include <cstddef>

namespace colour::paths {

using graphics::Bitmap;
using graphics::PixelFormat;
using graphics::TColor;

namespace {

TColor transformed(TColor c, ProcessMode mode, std::uint32_t color1, std::uint32_t color2, int tolerance)
{
    // The bytes are in row order, blue first, as ProcessRowWithin expects; the return line
    // reverses that order when packing.
    std::uint8_t pixel[3] = {graphics::blueOf(c), graphics::greenOf(c), graphics::redOf(c)};
    ProcessRowWithin(pixel, 1, mode, color1, color2, tolerance);
    return graphics::rgb(pixel[2], pixel[1], pixel[0]);
}

// A 1 x 1 bitmap of the same layout and table, through which single values are
// sent so that reading and storing follow the drawing's own rules.
Bitmap probeLike(const Bitmap& bitmap)
{
    return Bitmap::withLayout(1, 1, bitmap.pixelFormat(), bitmap.bitsPerPixel(), bitmap.masks(), bitmap.palette());
}

// Lookup per whole byte of packed indices: every index in the byte mapped.
std::array<std::uint8_t, 256> byteTable(const std::array<std::uint8_t, 256>& indexMap, int bitsPerPixel)
{
    std::array<std::uint8_t, 256> table{};
    const unsigned mask = (1u << bitsPerPixel) - 1u;
    for (unsigned byte = 0; byte < 256; ++byte) {
        unsigned out = 0;
        // Each field of the byte is mapped on its own, and every field uses the same map. For
        // example, with bpp 4, byte 0x3A puts indexMap[0xA] in the low nibble and indexMap[0x3] in
        // the high nibble.
        for (int shift = 0; shift < 8; shift += bitsPerPixel)
            out |= unsigned(indexMap[(byte >> shift) & mask]) << shift;
        table[byte] = static_cast<std::uint8_t>(out);
    }
    return table;
}

} // namespace

void throughWorkingCopyWithin(Bitmap& bitmap, ProcessMode mode, std::uint32_t color1, std::uint32_t color2,
                              int tolerance)
{
    if (bitmap.empty())
        return;
    Bitmap work(bitmap.width(), bitmap.height(), PixelFormat::Bit24);
    // Drawing converts the source layout into 24 bits. The draw back below converts to the source
    // layout again, so a colour that layout cannot hold is stored as drawing chooses.
    graphics::draw(work, bitmap, 0, 0);
    for (int y = 0; y < work.height(); ++y)
        ProcessRowWithin(work.row(y).data(), work.width(), mode, color1, color2, tolerance);
    graphics::draw(bitmap, work, 0, 0);
}

void inPlace24Within(Bitmap& bitmap, ProcessMode mode, std::uint32_t color1, std::uint32_t color2, int tolerance)
{
    for (int y = 0; y < bitmap.height(); ++y)
        ProcessRowWithin(bitmap.row(y).data(), bitmap.width(), mode, color1, color2, tolerance);
}

void indexedWithin(Bitmap& bitmap, ProcessMode mode, std::uint32_t color1, std::uint32_t color2, int tolerance)
{
    if (bitmap.empty())
        return;
    const int bpp = bitmap.bitsPerPixel();
    const int shift = 8 - bpp; // the first pixel of a byte sits in its high bits
    Bitmap probe = probeLike(bitmap);
    std::uint8_t& probeByte = probe.row(0)[0];
    std::array<std::uint8_t, 256> indexMap{};
    // Runs over 2, 4, 16 or 256 indices for 1, 2, 4 or 8 bits.
    for (unsigned index = 0; index < (1u << bpp); ++index) {
        // Placing the index in the probe's high bits makes it the pixel at x 0. pixel(0,0) then
        // reads that index's table entry, and setPixel stores drawing's chosen index back into the
        // same bits.
        probeByte = static_cast<std::uint8_t>(index << shift);
        graphics::setPixel(probe, 0, 0, transformed(probe.pixel(0, 0), mode, color1, color2, tolerance));
        indexMap[index] = static_cast<std::uint8_t>(probeByte >> shift);
    }

    const std::size_t width = static_cast<std::size_t>(bitmap.width());
    // At 8 bits each byte is one index, so no packed table is needed.
    if (bpp == 8) {
        for (int y = 0; y < bitmap.height(); ++y) {
            std::uint8_t* row = bitmap.row(y).data();
            for (std::size_t x = 0; x < width; ++x)
                row[x] = indexMap[row[x]];
        }
        return;
    }
    const std::array<std::uint8_t, 256> table = byteTable(indexMap, bpp);
    const std::size_t perByte = static_cast<std::size_t>(8 / bpp);
    const std::size_t fullBytes = width / perByte;
    const std::size_t rest = width % perByte; // pixels in a last, partly used byte
    // Bits of the last byte beyond the width are not pixels and keep their values.
    const auto unused = static_cast<std::uint8_t>((1u << (8 - rest * static_cast<std::size_t>(bpp))) - 1u);
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* row = bitmap.row(y).data();
        for (std::size_t i = 0; i < fullBytes; ++i)
            row[i] = table[row[i]];
        if (rest != 0) {
            std::uint8_t& last = row[fullBytes];
            last = static_cast<std::uint8_t>((table[last] & ~unused) | (last & unused));
        }
    }
}

void throughWorkingCopy(Bitmap& bitmap, ProcessMode mode, std::uint32_t color1, std::uint32_t color2)
{
    // Tolerance 0 is the exact comparison.
    throughWorkingCopyWithin(bitmap, mode, color1, color2, 0);
}

void inPlace24(Bitmap& bitmap, ProcessMode mode, std::uint32_t color1, std::uint32_t color2)
{
    inPlace24Within(bitmap, mode, color1, color2, 0);
}

void indexed(Bitmap& bitmap, ProcessMode mode, std::uint32_t color1, std::uint32_t color2)
{
    indexedWithin(bitmap, mode, color1, color2, 0);
}

} // namespace colour::paths
