// SPDX-License-Identifier: GPL-2.0-or-later
#include "BmpBytes.h"

#include <algorithm>

namespace bmptest {

namespace {

// Writes the low byte first, matching BMP's little-endian fields. The caller must have sized b to
// hold both bytes.
void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Writes the same little-endian order over four bytes.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

// Lays out the 14-byte file header, the info header, any masks, the palette, the pixels and an
// optional profile. Any byte that f does not set stays zero.
std::vector<std::uint8_t> bmpBytes(const BmpFields& f)
{
    // A 12-byte header has 16-bit width and height fields and 3-byte palette entries. Every other
    // size uses 32-bit fields and 4-byte entries.
    const bool core = f.headerSize == 12;
    // Below 52 bytes the masks take space after the header and push the palette back. For example,
    // a 40-byte header with 3 masks puts the palette at 14 + 40 + 12 = 66. From 52 bytes on, the
    // masks sit inside the header.
    const std::size_t masksAfter = f.headerSize < 52 ? f.masks.size() * 4 : 0;
    const std::size_t entry = core ? 3 : 4;
    const std::size_t paletteAt = 14 + f.headerSize + masksAfter;
    const std::size_t pixelsAt =
        f.pixelOffset >= 0 ? static_cast<std::size_t>(f.pixelOffset) : paletteAt + f.palette.size() * entry;
    // The buffer covers the larger of the pixel offset and the palette's end. An offset pointing
    // inside the header, such as 20, still leaves room for the header, and the pixels copied last
    // overwrite whatever header bytes they overlap.
    std::vector<std::uint8_t> b(std::max(pixelsAt, paletteAt + f.palette.size() * entry) + f.pixels.size());
    b[0] = 'B';
    b[1] = 'M';
    // The pixel data offset sits at byte 10 of the file header.
    put32(b, 10, static_cast<std::uint32_t>(pixelsAt));
    put32(b, 14, f.headerSize);
    if (core) {
        put16(b, 18, static_cast<std::uint32_t>(f.width));
        put16(b, 20, static_cast<std::uint32_t>(f.height));
        put16(b, 22, f.planes);
        put16(b, 24, f.bitsPerPixel);
    } else {
        put32(b, 18, static_cast<std::uint32_t>(f.width));
        put32(b, 22, static_cast<std::uint32_t>(f.height));
        put16(b, 26, f.planes);
        put16(b, 28, f.bitsPerPixel);
        if (f.headerSize >= 40) {
            // Compression, image size and colours used exist only from a 40-byte header on.
            put32(b, 30, f.compression);
            put32(b, 34, f.imageSize);
            put32(b, 46, f.coloursUsed);
        }
        // The colour space field lives only in the 108- and 124-byte headers.
        if (f.headerSize >= 108)
            put32(b, 14 + 56, f.colourSpace);
    }
    // Masks always start at file offset 54, which is right after a 40-byte header and also the
    // mask position inside the longer headers.
    for (std::size_t i = 0; i < f.masks.size(); ++i)
        put32(b, 14 + 40 + 4 * i, f.masks[i]);
    // A 0x00RRGGBB entry is stored blue, green, red. The fourth byte of a 4-byte entry stays zero.
    for (std::size_t i = 0; i < f.palette.size(); ++i)
        for (std::size_t k = 0; k < 3; ++k)
            b[paletteAt + i * entry + k] = static_cast<std::uint8_t>(f.palette[i] >> (8 * k));
    std::copy(f.pixels.begin(), f.pixels.end(), b.begin() + static_cast<std::ptrdiff_t>(pixelsAt));
    // The profile's offset is counted from the start of the info header, hence size minus 14. It
    // is written before the insert, so the profile starts exactly at that offset.
    if (!f.profile.empty()) {
        put32(b, 14 + 112, static_cast<std::uint32_t>(b.size() - 14));
        put32(b, 14 + 116, static_cast<std::uint32_t>(f.profile.size()));
        b.insert(b.end(), f.profile.begin(), f.profile.end());
    }
    // The file size is written last so that it counts the appended profile.
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
}

// at() makes a read past the end throw std::out_of_range instead of returning stray bytes.
std::uint32_t u32At(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return std::uint32_t(b.at(at)) | (std::uint32_t(b.at(at + 1)) << 8) | (std::uint32_t(b.at(at + 2)) << 16) |
           (std::uint32_t(b.at(at + 3)) << 24);
}

std::uint16_t u16At(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}

} // namespace bmptest
