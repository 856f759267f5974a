// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/png/PngFastPath.h"

#include "engine/png/PngFilters.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

namespace png {

namespace {

constexpr std::size_t kChunkData = 1u << 20; // IDAT chunk size written
constexpr std::uint32_t kRowsPerBandMin = 256;

std::size_t bytesPerPixel(const PngLayout& layout)
{
    return std::max<std::size_t>(1, std::size_t(layout.bitsPerPixel()) / 8);
}

struct Band {
    std::uint32_t firstRow = 0;
    std::uint32_t endRow = 0;
    bool last = false;
    graphics::PixelBytes compressed;
    uLong adler = 1;
    std::size_t filteredLength = 0;
    std::exception_ptr failure;
};

// Filters the band's rows a few at a time into a small buffer that stays in
// the cache and deflates them as raw deflate data that ends on a byte
// boundary (sync flush), or with the final block for the last band.
void compressBand(const PngImage& image, Band& band)
{
    try {
        const std::size_t rowBytes = image.layout.rowBytes();
        const std::size_t bpp = bytesPerPixel(image.layout);
        const std::size_t rowsPerStep = std::max<std::size_t>(1, (256u * 1024u) / (rowBytes + 1));
        std::vector<std::uint8_t> filtered(rowsPerStep * (rowBytes + 1));

        z_stream z{};
        // Level 1 with run-length matching: see defaultEncodeChoices.
        if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK)
            throw std::bad_alloc();
        const std::unique_ptr<z_stream, int (*)(z_streamp)> guard(&z, deflateEnd);
        const std::size_t bandBytes = std::size_t(band.endRow - band.firstRow) * (rowBytes + 1);
        band.compressed = graphics::PixelBytes(deflateBound(&z, static_cast<uLong>(bandBytes)) + 64);
        band.filteredLength = bandBytes;
        band.adler = 1;
        z.next_out = band.compressed.data();
        for (std::uint32_t y = band.firstRow; y < band.endRow;) {
            const auto rows = static_cast<std::uint32_t>(std::min<std::size_t>(rowsPerStep, band.endRow - y));
            for (std::uint32_t k = 0; k < rows; ++k, ++y)
                filterRowPaeth(image.row(y), y == 0 ? nullptr : image.row(y - 1), rowBytes, bpp,
                               filtered.data() + std::size_t(k) * (rowBytes + 1));
            const std::size_t length = std::size_t(rows) * (rowBytes + 1);
            band.adler = adler32(band.adler, filtered.data(), static_cast<uInt>(length));
            z.next_in = filtered.data();
            z.avail_in = static_cast<uInt>(length);
            const bool end = y == band.endRow;
            const int flush = !end ? Z_NO_FLUSH : (band.last ? Z_FINISH : Z_SYNC_FLUSH);
            const std::size_t outLeft = band.compressed.size() - std::size_t(z.next_out - band.compressed.data());
            z.avail_out = static_cast<uInt>(std::min<std::size_t>(outLeft, 1u << 30));
            const int result = deflate(&z, flush);
            if (result == Z_STREAM_ERROR || z.avail_in != 0 || (end && band.last && result != Z_STREAM_END))
                throw std::bad_alloc();
        }
        band.compressed.resize(std::size_t(z.next_out - band.compressed.data()));
    } catch (...) {
        band.failure = std::current_exception();
    }
}

// Cuts the stream made of `pieces` into IDAT chunks.
graphics::PixelBytes chunksOf(std::span<const std::span<const std::uint8_t>> pieces)
{
    std::size_t total = 0;
    for (const std::span<const std::uint8_t>& piece : pieces)
        total += piece.size();
    graphics::PixelBytes out(total + (total / kChunkData + 1) * 12);
    const auto be32 = [](std::uint8_t* q, std::uint32_t v) {
        q[0] = static_cast<std::uint8_t>(v >> 24);
        q[1] = static_cast<std::uint8_t>(v >> 16);
        q[2] = static_cast<std::uint8_t>(v >> 8);
        q[3] = static_cast<std::uint8_t>(v);
    };
    std::uint8_t* p = out.data();
    std::size_t piece = 0;
    std::size_t offset = 0;
    for (std::size_t left = total; left > 0;) {
        const std::size_t length = std::min(kChunkData, left);
        be32(p, static_cast<std::uint32_t>(length));
        std::memcpy(p + 4, "IDAT", 4);
        for (std::size_t filled = 0; filled < length;) {
            const std::size_t take = std::min(length - filled, pieces[piece].size() - offset);
            std::memcpy(p + 8 + filled, pieces[piece].data() + offset, take);
            filled += take;
            offset += take;
            if (offset == pieces[piece].size()) {
                ++piece;
                offset = 0;
            }
        }
        be32(p + 8 + length, static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), p + 4, uInt(length + 4))));
        p += 12 + length;
        left -= length;
    }
    out.resize(std::size_t(p - out.data()));
    return out;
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

std::optional<graphics::PixelBytes> encodeInBands(const PngImage& image)
{
    const PngLayout& layout = image.layout;
    if (layout.interlaced || layout.colourType == ColourType::Palette || layout.bitDepth < 8)
        return std::nullopt;
    const unsigned cores = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    const auto bandCount =
        static_cast<std::uint32_t>(std::max<std::uint32_t>(1, std::min(cores, layout.height / kRowsPerBandMin)));
    std::vector<Band> bands(bandCount);
    for (std::uint32_t i = 0; i < bandCount; ++i) {
        bands[i].firstRow = static_cast<std::uint32_t>(std::uint64_t(layout.height) * i / bandCount);
        bands[i].endRow = static_cast<std::uint32_t>(std::uint64_t(layout.height) * (i + 1) / bandCount);
        bands[i].last = i + 1 == bandCount;
    }
    std::vector<std::thread> workers;
    workers.reserve(bandCount);
    std::uint32_t started = 1;
    try {
        for (; started < bandCount; ++started)
            workers.emplace_back(compressBand, std::cref(image), std::ref(bands[started]));
    } catch (const std::system_error&) {
        // No thread to be had: the bands left are done here.
    }
    compressBand(image, bands[0]);
    for (std::uint32_t i = started; i < bandCount; ++i)
        compressBand(image, bands[i]);
    for (std::thread& worker : workers)
        worker.join();

    for (const Band& band : bands)
        if (band.failure)
            std::rethrow_exception(band.failure);
    static constexpr std::uint8_t header[2] = {0x78, 0x01}; // deflate, 32 KiB window, fastest
    uLong adler = 1;
    std::vector<std::span<const std::uint8_t>> pieces{header};
    for (const Band& band : bands) {
        pieces.emplace_back(band.compressed);
        adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.filteredLength));
    }
    std::uint8_t trailer[4];
    for (int i = 0; i < 4; ++i)
        trailer[i] = static_cast<std::uint8_t>(adler >> (24 - 8 * i));
    pieces.emplace_back(trailer);
    return chunksOf(pieces);
}

} // namespace png
