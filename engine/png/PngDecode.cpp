// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/png/PngImage.h"

#include "engine/graphics/FileIo.h"
#include "engine/png/PngError.h"
#include "engine/graphics/PixelMemory.h"
#include "engine/graphics/ReadFile.h"
#include "engine/png/PngFastPath.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace png {

namespace {

// Deflate never packs more than 1032 bytes into one; a header promising more
// pixels than the data could hold is refused before anything is allocated.
constexpr std::uint64_t kMaxInflateRatio = 1032;

// libpng reads a stream we assemble from pieces of the file: the signature,
// IHDR, PLTE, the IDAT chunks and IEND. Ancillary chunks never reach it, so
// none of them can make it fail or allocate; they are kept as bytes.
struct PieceReader {
    std::vector<std::span<const std::uint8_t>> pieces;
    std::size_t piece = 0;
    std::size_t offset = 0;
};

struct DecodeJob {
    PieceReader reader;
    std::uint8_t* pixels = nullptr;
    std::size_t rowBytes = 0;
    std::uint32_t height = 0;
    char message[200] = {};
};

void readPieces(png_structp png, png_bytep out, std::size_t length)
{
    auto* job = static_cast<DecodeJob*>(png_get_io_ptr(png));
    PieceReader& r = job->reader;
    while (length > 0) {
        if (r.piece == r.pieces.size())
            png_error(png, "the image data ends early");
        const std::span<const std::uint8_t> piece = r.pieces[r.piece];
        const std::size_t take = std::min(length, piece.size() - r.offset);
        std::memcpy(out, piece.data() + r.offset, take);
        out += take;
        length -= take;
        r.offset += take;
        if (r.offset == piece.size()) {
            ++r.piece;
            r.offset = 0;
        }
    }
}

void onError(png_structp png, png_const_charp message)
{
    auto* job = static_cast<DecodeJob*>(png_get_error_ptr(png));
    std::snprintf(job->message, sizeof job->message, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Plain C control flow only between setjmp and any libpng call that may jump
// back: no object here has a destructor.
bool decodeRows(png_structp png, png_infop info, DecodeJob* job)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, job, readPieces);
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    // Every chunk's CRC was checked when the chunk list was made.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_read_info(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != job->rowBytes)
        png_error(png, "unexpected row length");
    for (int pass = 0; pass < passes; ++pass)
        for (std::uint32_t y = 0; y < job->height; ++y)
            png_read_row(png, job->pixels + std::size_t(y) * job->rowBytes, nullptr);
    png_read_end(png, nullptr);
    return true;
}

void readTransparency(PngImage& image, std::span<const std::uint8_t> data)
{
    const auto sample = [&](std::size_t i) { return static_cast<std::uint16_t>((data[2 * i] << 8) | data[2 * i + 1]); };
    switch (image.layout.colourType) {
    case ColourType::Palette:
        if (data.size() > image.palette.size())
            refuse(graphics::ErrorCode::PngTransparencyTooLong);
        image.paletteAlpha.assign(data.begin(), data.end());
        return;
    case ColourType::Grey:
        if (data.size() != 2)
            refuse(graphics::ErrorCode::PngTransparencyGrey);
        image.transparentKey = std::array<std::uint16_t, 3>{sample(0), sample(0), sample(0)};
        break;
    case ColourType::Rgb:
        if (data.size() != 6)
            refuse(graphics::ErrorCode::PngTransparencyRgb);
        image.transparentKey = std::array<std::uint16_t, 3>{sample(0), sample(1), sample(2)};
        break;
    case ColourType::GreyAlpha:
    case ColourType::Rgba:
        refuse(graphics::ErrorCode::PngTransparencyWithAlpha);
    }
    // Only the low bits of the picture's depth take part.
    for (std::uint16_t& v : *image.transparentKey)
        v = static_cast<std::uint16_t>(v & image.layout.maxSample());
}

// The chunks that say what the pixels are; the rest are kept without a look.
void readDescriptiveChunks(PngImage& image)
{
    const std::span<const std::uint8_t> file(image.file);
    bool seenPalette = false;
    for (const Chunk& chunk : image.chunks.chunks) {
        if (chunk.is("acTL"))
            refuse(graphics::ErrorCode::PngAnimated);
        if (!chunk.ancillary() && !chunk.is("IHDR") && !chunk.is("PLTE") && !chunk.is("IDAT") && !chunk.is("IEND"))
            refuse(graphics::ErrorCode::PngUnknownCritical, {std::string(chunk.typeName())});
        if (chunk.is("PLTE")) {
            const std::span<const std::uint8_t> data = chunk.data(file);
            if (seenPalette || data.empty() || data.size() % 3 != 0 || data.size() / 3 > 256)
                refuse(graphics::ErrorCode::PngBadPalette);
            if (image.layout.colourType == ColourType::Grey || image.layout.colourType == ColourType::GreyAlpha)
                refuse(graphics::ErrorCode::PngPaletteInGrey);
            if (image.layout.colourType == ColourType::Palette && data.size() / 3 > (1u << image.layout.bitDepth))
                refuse(graphics::ErrorCode::PngPaletteTooLong);
            seenPalette = true;
            // A palette in an RGB picture is only a suggestion; it is kept as bytes.
            if (image.layout.colourType == ColourType::Palette)
                for (std::size_t i = 0; i < data.size(); i += 3)
                    image.palette.push_back({data[i], data[i + 1], data[i + 2]});
        } else if (chunk.is("tRNS")) {
            if (image.layout.colourType == ColourType::Palette && !seenPalette)
                refuse(graphics::ErrorCode::PngTransparencyBeforePalette);
            readTransparency(image, chunk.data(file));
        }
    }
    if (image.layout.colourType == ColourType::Palette && !seenPalette)
        refuse(graphics::ErrorCode::PngNoPalette);
}

} // namespace

PngImage decodePng(std::vector<std::uint8_t> file, RowState rows)
{
    PngImage image;
    image.file = std::move(file);
    const std::span<const std::uint8_t> bytes(image.file);
    image.chunks = parseChunks(bytes);
    const std::vector<Chunk>& chunks = image.chunks.chunks;
    image.layout = parseHeader(chunks.front().data(bytes));
    readDescriptiveChunks(image);

    // The rows with their filter bytes, as they are inflated.
    const std::uint64_t pixelBytes = std::uint64_t(image.layout.rowBytes()) * image.layout.height;
    // The rows with their filter bytes are what either path below holds at most.
    graphics::checkPixelMemoryBudget(pixelBytes + image.layout.height);
    DecodeJob job;
    job.reader.pieces.push_back(bytes.first(kSignature.size()));
    std::vector<std::span<const std::uint8_t>> imageData;
    std::uint64_t compressed = 0;
    for (const Chunk& chunk : chunks) {
        if (chunk.is("IHDR") || chunk.is("PLTE") || chunk.is("IDAT") || chunk.is("IEND"))
            job.reader.pieces.push_back(chunk.whole(bytes));
        if (chunk.is("IDAT")) {
            compressed += chunk.dataLength;
            imageData.push_back(chunk.data(bytes));
        }
    }
    if (pixelBytes > kMaxInflateRatio * compressed + 65536)
        refuse(graphics::ErrorCode::PngDataTooShort);
    if (decodeWhole(image, imageData, rows == RowState::FilteredWherePossible))
        return image;

    image.pixels = graphics::PixelBytes(pixelBytes);
    job.pixels = image.pixels.data();
    job.rowBytes = image.layout.rowBytes();
    job.height = image.layout.height;

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, onError, onWarning);
    if (png == nullptr)
        throw graphics::EOutOfResources();
    png_infop info = png_create_info_struct(png);
    const bool ok = info != nullptr && decodeRows(png, info, &job);
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    if (!ok)
        refuse(graphics::ErrorCode::PngCannotDecode, {job.message[0] != 0 ? std::string(job.message) : std::string("libpng")});
    return image;
}

PngImage loadPngFile(const std::string& path)
{
    // The file is held whole; one larger than a picture may be is not read.
    return decodePng(graphics::readWholeFile(path, graphics::pixelMemoryBudget()));
}

PngImage loadPngFile(int fd, const std::string& path, RowState rows)
{
    return decodePng(graphics::readWholeFile(fd, path, graphics::pixelMemoryBudget()), rows);
}

PngSummary readPngHeaders(int fd, std::uint64_t fileSize)
{
    const auto readAt = [&](std::uint64_t offset, std::span<std::uint8_t> into) {
        const graphics::fileio::Piece piece{into.data(), into.size()};
        if (offset + into.size() > fileSize || !graphics::fileio::readFullyAt(fd, offset, {&piece, 1}))
            refuse(graphics::ErrorCode::PngNoEnd);
    };
    std::array<std::uint8_t, kSignature.size()> signature{};
    readAt(0, signature);
    if (!hasPngSignature(signature))
        refuse(graphics::ErrorCode::PngNoSignature);
    PngSummary summary;
    bool seenHeader = false;
    for (std::uint64_t at = kSignature.size();;) {
        std::array<std::uint8_t, 8> lengthAndType{};
        readAt(at, lengthAndType);
        const std::uint32_t length = (std::uint32_t(lengthAndType[0]) << 24) | (std::uint32_t(lengthAndType[1]) << 16) |
                                     (std::uint32_t(lengthAndType[2]) << 8) | lengthAndType[3];
        if (length > 0x7FFFFFFFu)
            refuse(graphics::ErrorCode::PngChunkTooLong);
        const std::string type(lengthAndType.begin() + 4, lengthAndType.end());
        if (!seenHeader) {
            if (type != "IHDR")
                refuse(graphics::ErrorCode::PngHeaderNotFirst);
            std::vector<std::uint8_t> ihdr(std::min<std::uint32_t>(length, 13));
            readAt(at + 8, ihdr);
            if (length != 13)
                refuse(graphics::ErrorCode::PngHeaderLength);
            summary.layout = parseHeader(ihdr);
            seenHeader = true;
        }
        // Every chunk's CRC, read through a small buffer: a damaged file is
        // refused as the reader would, without holding it.
        std::uint32_t crc = static_cast<std::uint32_t>(crc32(0L, lengthAndType.data() + 4, 4));
        std::array<std::uint8_t, 65536> buffer{};
        for (std::uint64_t done = 0; done < length;) {
            const auto step = static_cast<std::size_t>(std::min<std::uint64_t>(length - done, buffer.size()));
            readAt(at + 8 + done, std::span<std::uint8_t>(buffer.data(), step));
            crc = static_cast<std::uint32_t>(crc32(crc, buffer.data(), static_cast<uInt>(step)));
            done += step;
        }
        std::array<std::uint8_t, 4> stored{};
        readAt(at + 8 + length, stored);
        if (crc != ((std::uint32_t(stored[0]) << 24) | (std::uint32_t(stored[1]) << 16) |
                    (std::uint32_t(stored[2]) << 8) | stored[3]))
            refuse(graphics::ErrorCode::PngChunkDamaged, {type});
        if (type == "tRNS")
            summary.transparency = true;
        if (type == "IEND")
            return summary;
        at += 12 + std::uint64_t(length);
    }
}

} // namespace png
