// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/png/PngTestSupport.h"

#include "engine/png/PngChunks.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <stdexcept>

namespace pngtest {

namespace {

// Builds test PNGs in memory and reads them back with libpng for comparison. writePng drives
// libpng's writer into a Buffer through writeTo, then splices the caller's chunks in. The early
// chunks go right after IHDR, a tRNS before the first IDAT, and the late chunks before IEND.
// libpngRows feeds a file to libpng's reader through readFrom, with `at` as the read position.
// writeRows and readRows each hold their own setjmp, so a libpng error returns false from them,
// and the caller destroys the libpng structs before throwing. The chunk walkers step from chunk to
// chunk with chunkEnd.
struct Buffer {
    std::vector<std::uint8_t> bytes;
    std::size_t at = 0;
};

void writeTo(png_structp png, png_bytep data, std::size_t length)
{
    // The Buffer comes from the io pointer that png_set_write_fn registered.
    auto* b = static_cast<Buffer*>(png_get_io_ptr(png));
    b->bytes.insert(b->bytes.end(), data, data + length);
}

void readFrom(png_structp png, png_bytep out, std::size_t length)
{
    auto* b = static_cast<Buffer*>(png_get_io_ptr(png));
    if (b->bytes.size() - b->at < length)
        png_error(png, "short");
    std::memcpy(out, b->bytes.data() + b->at, length);
    b->at += length;
}

// Nothing to flush, because the output is a vector.
void flushNothing(png_structp) {}

// Installed as the read warning callback, so warnings are dropped.
void ignoreWarning(png_structp, png_const_charp) {}

bool writeRows(png_structp png, png_infop info, const PngSpec& spec, Buffer* out)
{
    // libpng reports errors by longjmp, so this frame must stay alive while libpng runs; any error
    // makes the function return false.
    if (setjmp(png_jmpbuf(png)))
        return false;
    const png::PngLayout& l = spec.layout;
    png_set_write_fn(png, out, writeTo, flushNothing);
    // The colour type is cast directly, so ColourType's values must equal the PNG colour type
    // codes.
    png_set_IHDR(png, info, l.width, l.height, l.bitDepth, static_cast<int>(l.colourType),
                 l.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, 0, 0);
    // Groups the bytes into RGB triples, and an incomplete final triple is dropped. tRNS is not
    // given to libpng; writePng splices it in afterwards.
    std::vector<png_color> palette;
    for (std::size_t i = 0; i + 2 < spec.palette.size(); i += 3)
        palette.push_back({spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // A filter of -1 leaves the choice to libpng.
    if (spec.filter >= 0)
        png_set_filter(png, 0, spec.filter);
    png_write_info(png, info);
    // Returns 7 for Adam7 and 1 otherwise. libpng takes every full row once per pass and picks out
    // that pass's pixels itself.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (std::uint32_t y = 0; y < l.height; ++y)
            png_write_row(png, spec.rows.data() + y * l.rowBytes());
    // A null info struct means no chunks are written after the image data.
    png_write_end(png, nullptr);
    return true;
}

bool readRows(png_structp png, png_infop info, Buffer* in, std::vector<std::uint8_t>* rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, in, readFrom);
    png_read_info(png, info);
    const int passes = png_set_interlace_handling(png);
    // Updates the info after interlace handling is set, so the row size read next matches the rows
    // libpng delivers.
    png_read_update_info(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    const std::uint32_t height = png_get_image_height(png, info);
    rows->assign(rowBytes * height, 0);
    for (int pass = 0; pass < passes; ++pass)
        for (std::uint32_t y = 0; y < height; ++y)
            png_read_row(png, rows->data() + y * rowBytes, nullptr);
    png_read_end(png, nullptr);
    return true;
}

std::size_t chunkEnd(const std::vector<std::uint8_t>& file, std::size_t at)
{
    // A chunk starts with a 4-byte big-endian data length.
    const std::uint32_t length = (std::uint32_t(file[at]) << 24) | (std::uint32_t(file[at + 1]) << 16) |
                                 (std::uint32_t(file[at + 2]) << 8) | file[at + 3];
    // The length, type and CRC add 12 bytes: IHDR at offset 8 with 13 data bytes ends at 33.
    return at + 12 + length;
}

} // namespace

std::vector<std::uint8_t> writePng(const PngSpec& spec)
{
    Buffer out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const bool ok = writeRows(png, info, spec, &out);
    // Destroyed before any throw, so the structs are freed on failure too.
    png_destroy_write_struct(&png, &info);
    if (!ok)
        throw std::runtime_error("libpng could not write the test picture");
    // Splice: IHDR, early chunks, PLTE, tRNS, ..., late chunks, IEND.
    std::vector<std::uint8_t>& f = out.bytes;
    // Keeps the 8-byte signature and IHDR, which starts at offset 8.
    std::vector<std::uint8_t> result(f.begin(), f.begin() + static_cast<std::ptrdiff_t>(chunkEnd(f, 8)));
    for (const auto& chunk : spec.early)
        result.insert(result.end(), chunk.begin(), chunk.end());
    // An empty transparency counts as already placed, so no tRNS chunk is written.
    bool transparencyPlaced = spec.transparency.empty();
    for (std::size_t at = chunkEnd(f, 8); at < f.size(); at = chunkEnd(f, at)) {
        const std::string name(reinterpret_cast<const char*>(&f[at + 4]), 4);
        // Late chunks go in before IEND is copied.
        if (name == "IEND")
            for (const auto& chunk : spec.late)
                result.insert(result.end(), chunk.begin(), chunk.end());
        // libpng writes PLTE before IDAT, so inserting tRNS before the first IDAT puts it between
        // the two.
        if (name == "IDAT" && !transparencyPlaced) { // after PLTE, before the image data
            const std::vector<std::uint8_t> trns = png::makeChunk("tRNS", spec.transparency);
            result.insert(result.end(), trns.begin(), trns.end());
            transparencyPlaced = true;
        }
        result.insert(result.end(), f.begin() + static_cast<std::ptrdiff_t>(at),
                      f.begin() + static_cast<std::ptrdiff_t>(chunkEnd(f, at)));
    }
    return result;
}

std::vector<std::uint8_t> libpngRows(const std::vector<std::uint8_t>& file)
{
    // The reader works on its own copy of the file, starting at offset 0.
    Buffer in{file, 0};
    std::vector<std::uint8_t> rows;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, ignoreWarning);
    png_infop info = png_create_info_struct(png);
    const bool ok = readRows(png, info, &in, &rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok)
        throw std::runtime_error("libpng could not read the picture");
    return rows;
}

std::vector<std::string> chunkNames(const std::vector<std::uint8_t>& file)
{
    std::vector<std::string> names;
    // Starts after the signature and stops when fewer than 12 bytes remain for a chunk header.
    for (std::size_t at = 8; at + 12 <= file.size(); at = chunkEnd(file, at))
        names.emplace_back(reinterpret_cast<const char*>(&file[at + 4]), 4);
    return names;
}

std::vector<std::vector<std::uint8_t>> imageDataChunks(const std::vector<std::uint8_t>& file)
{
    std::vector<std::vector<std::uint8_t>> chunks;
    // Only chunks whose type is exactly IDAT are kept.
    for (std::size_t at = 8; at + 12 <= file.size(); at = chunkEnd(file, at))
        if (std::memcmp(&file[at + 4], "IDAT", 4) == 0)
            chunks.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(at),
                                file.begin() + static_cast<std::ptrdiff_t>(chunkEnd(file, at)));
    return chunks;
}

std::vector<std::vector<std::uint8_t>> chunksBesidesImageData(const std::vector<std::uint8_t>& file)
{
    std::vector<std::vector<std::uint8_t>> chunks;
    // Keeps every other chunk, IEND included, in file order.
    for (std::size_t at = 8; at + 12 <= file.size(); at = chunkEnd(file, at))
        if (std::memcmp(&file[at + 4], "IDAT", 4) != 0)
            chunks.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(at),
                                file.begin() + static_cast<std::ptrdiff_t>(chunkEnd(file, at)));
    return chunks;
}

} // namespace pngtest
