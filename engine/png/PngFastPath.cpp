// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/png/PngFastPath.h"

#include "engine/png/PngFilteredInvert.h"
#include "engine/png/PngFilters.h"

#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace png {

namespace {

std::size_t bytesPerPixel(const PngLayout& layout)
{
    return std::max<std::size_t>(1, std::size_t(layout.bitsPerPixel()) / 8);
}

// Undoes the filters of rows held filtered in `pixels`, moving each down
// over its filter byte. False for an unknown filter type.
bool unfilterInPlace(const PngLayout& layout, graphics::PixelBytes& pixels)
{
    const std::size_t rowBytes = layout.rowBytes();
    const std::size_t bpp = bytesPerPixel(layout);
    for (std::size_t y = 0; y < layout.height; ++y) {
        const std::uint8_t* filtered = pixels.data() + y * (rowBytes + 1);
        std::uint8_t* row = pixels.data() + y * rowBytes;
        if (!unfilterRow(filtered[0], filtered + 1, row, y == 0 ? nullptr : row - rowBytes, rowBytes, bpp))
            return false;
    }
    // Bits past the last pixel mean nothing; they read as zero, as libpng gives them.
    const unsigned usedBits = unsigned((std::size_t(layout.width) * std::size_t(layout.bitsPerPixel())) % 8);
    if (usedBits != 0)
        for (std::size_t y = 0; y < layout.height; ++y)
            pixels[y * rowBytes + rowBytes - 1] &= static_cast<std::uint8_t>(0xFF00u >> usedBits);
    pixels.resize(std::size_t(layout.height) * rowBytes);
    return true;
}

} // namespace

bool decodeWhole(PngImage& image, std::span<const std::span<const std::uint8_t>> imageData, bool keepFiltered)
{
    const PngLayout& layout = image.layout;
    if (layout.interlaced)
        return false;
    const std::size_t rowBytes = layout.rowBytes();
    const std::size_t filteredSize = std::size_t(layout.height) * (rowBytes + 1);
    if (filteredSize > UINT32_MAX) // ISA-L counts in 32 bits; libpng reads such a picture
        return false;
    graphics::PixelBytes pixels(filteredSize);
    // The chunks' data is inflated where it lies, one chunk after another.
    const auto inflater = std::make_unique<inflate_state>();
    isal_inflate_init(inflater.get());
    inflater->crc_flag = ISAL_ZLIB; // header checked, Adler-32 verified
    inflater->next_out = pixels.data();
    inflater->avail_out = static_cast<std::uint32_t>(filteredSize);
    for (const std::span<const std::uint8_t>& piece : imageData) {
        if (inflater->block_state == ISAL_BLOCK_FINISH) {
            if (!piece.empty())
                return false; // data after the stream: libpng decides
            continue;
        }
        for (std::size_t done = 0; done < piece.size();) {
            const auto take = static_cast<std::uint32_t>(std::min<std::size_t>(piece.size() - done, 1u << 30));
            inflater->next_in = const_cast<std::uint8_t*>(piece.data() + done);
            inflater->avail_in = take;
            const int result = isal_inflate(inflater.get());
            // Input left over: the rows are full before the stream ends, or
            // data follows it; libpng decides.
            if ((result != ISAL_DECOMP_OK && result != ISAL_END_INPUT) || inflater->avail_in != 0)
                return false;
            done += take;
        }
    }
    if (inflater->block_state != ISAL_BLOCK_FINISH || inflater->total_out != filteredSize)
        return false;
    if (keepFiltered && invertsFiltered(layout)) {
        for (std::size_t y = 0; y < layout.height; ++y)
            if (pixels[y * (rowBytes + 1)] > 4)
                return false;
        image.pixels = std::move(pixels);
        image.pixelsFiltered = true;
        return true;
    }
    if (!unfilterInPlace(layout, pixels))
        return false;
    image.pixels = std::move(pixels);
    return true;
}

void unfilterPixels(PngImage& image)
{
    if (!image.pixelsFiltered)
        return;
    // Filter types were checked when the rows were inflated.
    unfilterInPlace(image.layout, image.pixels);
    image.pixelsFiltered = false;
}

} // namespace png
