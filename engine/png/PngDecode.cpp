#include "engine/png/PngImage.h"

#include "engine/graphics/Errors.h"
#include "engine/graphics/PixelMemory.h"
#include "engine/graphics/ReadFile.h"
#include "engine/png/PngFastPath.h"

#include <png.h>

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
            throw graphics::EInvalidGraphic("PNG: tRNS has more entries than the palette");
        image.paletteAlpha.assign(data.begin(), data.end());
        return;
    case ColourType::Grey:
        if (data.size() != 2)
            throw graphics::EInvalidGraphic("PNG: tRNS of a grey picture is not 2 bytes long");
        image.transparentKey = std::array<std::uint16_t, 3>{sample(0), sample(0), sample(0)};
        break;
    case ColourType::Rgb:
        if (data.size() != 6)
            throw graphics::EInvalidGraphic("PNG: tRNS of an RGB picture is not 6 bytes long");
        image.transparentKey = std::array<std::uint16_t, 3>{sample(0), sample(1), sample(2)};
        break;
    case ColourType::GreyAlpha:
    case ColourType::Rgba:
        throw graphics::EInvalidGraphic("PNG: tRNS in a picture with an alpha channel");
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
            throw graphics::EInvalidGraphic("PNG: animated pictures (APNG) are not handled");
        if (!chunk.ancillary() && !chunk.is("IHDR") && !chunk.is("PLTE") && !chunk.is("IDAT") && !chunk.is("IEND"))
            throw graphics::EInvalidGraphic("PNG: unknown critical chunk " + std::string(chunk.typeName()));
        if (chunk.is("PLTE")) {
            const std::span<const std::uint8_t> data = chunk.data(file);
            if (seenPalette || data.empty() || data.size() % 3 != 0 || data.size() / 3 > 256)
                throw graphics::EInvalidGraphic("PNG: invalid palette (PLTE)");
            if (image.layout.colourType == ColourType::Grey || image.layout.colourType == ColourType::GreyAlpha)
                throw graphics::EInvalidGraphic("PNG: a palette in a grey picture");
            if (image.layout.colourType == ColourType::Palette && data.size() / 3 > (1u << image.layout.bitDepth))
                throw graphics::EInvalidGraphic("PNG: more palette entries than the bit depth can index");
            seenPalette = true;
            // A palette in an RGB picture is only a suggestion; it is kept as bytes.
            if (image.layout.colourType == ColourType::Palette)
                for (std::size_t i = 0; i < data.size(); i += 3)
                    image.palette.push_back({data[i], data[i + 1], data[i + 2]});
        } else if (chunk.is("tRNS")) {
            if (image.layout.colourType == ColourType::Palette && !seenPalette)
                throw graphics::EInvalidGraphic("PNG: tRNS before the palette");
            readTransparency(image, chunk.data(file));
        }
    }
    if (image.layout.colourType == ColourType::Palette && !seenPalette)
        throw graphics::EInvalidGraphic("PNG: a palette picture without a palette (PLTE)");
}

} // namespace

PngImage decodePng(std::vector<std::uint8_t> file)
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
    if (pixelBytes + image.layout.height > graphics::kMaxPixelBytes)
        throw graphics::EOutOfResources();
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
        throw graphics::EInvalidGraphic("PNG: the image data is too short for the picture's size");
    // The rows with their filter bytes are what either path below holds at most.
    graphics::checkPixelMemoryBudget(pixelBytes + image.layout.height);
    if (decodeWhole(image, imageData))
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
        throw graphics::EInvalidGraphic(std::string("PNG: ") + (job.message[0] ? job.message : "cannot be decoded"));
    return image;
}

PngImage loadPngFile(const std::string& path)
{
    // The file is held whole; one larger than a picture may be is not read.
    return decodePng(graphics::readWholeFile(path, graphics::pixelMemoryBudget()));
}

} // namespace png
