#include "engine/png/PngFastPath.h"

#include "engine/png/PngFilters.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>

namespace png {

namespace {

std::size_t bytesPerPixel(const PngLayout& layout)
{
    return std::max<std::size_t>(1, std::size_t(layout.bitsPerPixel()) / 8);
}

} // namespace

bool decodeWhole(PngImage& image, std::span<const std::span<const std::uint8_t>> imageData)
{
    const PngLayout& layout = image.layout;
    if (layout.interlaced)
        return false;
    std::size_t compressedSize = 0;
    for (const std::span<const std::uint8_t>& piece : imageData)
        compressedSize += piece.size();
    graphics::PixelBytes compressed(compressedSize);
    std::size_t at = 0;
    for (const std::span<const std::uint8_t>& piece : imageData) {
        std::memcpy(compressed.data() + at, piece.data(), piece.size());
        at += piece.size();
    }

    const std::size_t rowBytes = layout.rowBytes();
    const std::size_t filteredSize = std::size_t(layout.height) * (rowBytes + 1);
    graphics::PixelBytes pixels(filteredSize);
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (inflater == nullptr)
        throw std::bad_alloc();
    const libdeflate_result result = libdeflate_zlib_decompress(inflater, compressed.data(), compressed.size(),
                                                                pixels.data(), filteredSize, nullptr);
    libdeflate_free_decompressor(inflater);
    if (result != LIBDEFLATE_SUCCESS)
        return false;
    // Rows move down by their filter bytes as they are unfiltered in place.
    const std::size_t bpp = bytesPerPixel(layout);
    for (std::size_t y = 0; y < layout.height; ++y) {
        std::uint8_t* filtered = pixels.data() + y * (rowBytes + 1);
        const int type = filtered[0];
        std::uint8_t* row = pixels.data() + y * rowBytes;
        std::memmove(row, filtered + 1, rowBytes);
        if (!unfilterRow(type, row, y == 0 ? nullptr : row - rowBytes, rowBytes, bpp))
            return false;
    }
    // Bits past the last pixel mean nothing; they read as zero, as libpng gives them.
    const unsigned usedBits = unsigned((std::size_t(layout.width) * std::size_t(layout.bitsPerPixel())) % 8);
    if (usedBits != 0)
        for (std::size_t y = 0; y < layout.height; ++y)
            pixels[y * rowBytes + rowBytes - 1] &= static_cast<std::uint8_t>(0xFF00u >> usedBits);
    pixels.resize(std::size_t(layout.height) * rowBytes);
    image.pixels = std::move(pixels);
    return true;
}

} // namespace png
