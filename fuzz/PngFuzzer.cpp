// SPDX-License-Identifier: GPL-2.0-or-later
// Feeds arbitrary bytes to the PNG reader. Whatever it accepts must write back
// to a file the reader takes again with the same layout and pixels, inverting
// twice must give the pixels back, and inverting the rows still filtered must
// give what inverting the pixels gives. The chunks' CRCs are put right first:
// a mutation would almost always break one, and the reader would never look
// further than that (its CRC check has tests of its own).

#include "engine/colour/Rule.h"
#include "engine/graphics/Errors.h"
#include "engine/png/PngImage.h"
#include "engine/png/PngProcess.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool samePixels(const png::PngImage& a, const png::PngImage& b)
{
    return a.layout.width == b.layout.width && a.layout.height == b.layout.height &&
           a.layout.bitDepth == b.layout.bitDepth && a.layout.colourType == b.layout.colourType &&
           a.layout.interlaced == b.layout.interlaced && a.pixels == b.pixels && a.palette == b.palette;
}

std::uint32_t bigEndian(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Each chunk that fits in the file gets the CRC of its type and data.
std::vector<std::uint8_t> withRightCrcs(std::vector<std::uint8_t> file)
{
    std::size_t at = 8; // after the signature
    while (at + 12 <= file.size()) {
        const std::uint32_t length = bigEndian(&file[at]);
        if (length > file.size() - at - 12)
            break;
        const std::size_t end = at + 8 + length;
        const auto crc = static_cast<std::uint32_t>(::crc32(0, &file[at + 4], static_cast<uInt>(length + 4)));
        for (int i = 0; i < 4; ++i)
            file[end + std::size_t(i)] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        at = end + 4;
    }
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    png::PngImage image;
    try {
        image = png::decodePng(withRightCrcs(std::vector<std::uint8_t>(data, data + size)));
    } catch (const graphics::GraphicsError&) {
        return 0;
    }
    image.pixelsChanged = true; // encode the rows anew rather than keep the file's image data
    const png::PngImage again = png::decodePng(png::EncodedPng(image).bytes());
    check(samePixels(image, again));

    const bool paletteOnly = image.layout.colourType == png::ColourType::Palette;
    png::PngImage inverted = image;
    png::processPng(inverted, {colour::Operation::Invert}, paletteOnly);
    png::processPng(inverted, {colour::Operation::Invert}, paletteOnly);
    check(samePixels(image, inverted));

    // Inverting rows still filtered, as tonsa does, gives what inverting the
    // samples gives, written and read back.
    if (!paletteOnly) {
        png::PngImage expected = image;
        png::processPng(expected, {colour::Operation::Invert});
        png::PngImage filtered =
            png::decodePng(withRightCrcs(std::vector<std::uint8_t>(data, data + size)), png::RowState::FilteredWherePossible);
        png::processPng(filtered, {colour::Operation::Invert});
        check(samePixels(expected, png::decodePng(png::EncodedPng(filtered).bytes())));
        png::unfilterPixels(filtered);
        check(samePixels(expected, filtered));
    }
    return 0;
}
