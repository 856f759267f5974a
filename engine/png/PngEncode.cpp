#include "engine/png/PngEncoding.h"

#include "engine/png/PngError.h"
#include "engine/graphics/PixelMemory.h"
#include "engine/graphics/SafeFile.h"
#include "engine/png/PngFastPath.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace png {

namespace {

struct EncodeJob {
    std::vector<std::uint8_t>* out = nullptr;
    const PngImage* image = nullptr;
    const png_color* palette = nullptr;
    int paletteSize = 0;
    EncodeChoices choices{};
    char message[200] = {};
};

void writeBytes(png_structp png, png_bytep data, std::size_t length)
{
    auto* job = static_cast<EncodeJob*>(png_get_io_ptr(png));
    try {
        job->out->insert(job->out->end(), data, data + length);
    } catch (...) {
        png_error(png, "out of memory");
    }
}

void flushNothing(png_structp) {}

void onError(png_structp png, png_const_charp message)
{
    auto* job = static_cast<EncodeJob*>(png_get_error_ptr(png));
    std::snprintf(job->message, sizeof job->message, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Plain C control flow between setjmp and the libpng calls that may jump back.
bool encodeRows(png_structp png, png_infop info, EncodeJob* job)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const PngLayout& layout = job->image->layout;
    png_set_write_fn(png, job, writeBytes, flushNothing);
    png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, static_cast<int>(layout.colourType),
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (job->paletteSize > 0)
        png_set_PLTE(png, info, job->palette, job->paletteSize);
    // Indices past the palette are the file's own business; they are kept.
    png_set_check_for_invalid_index(png, -1);
    png_set_compression_level(png, job->choices.level);
    png_set_compression_strategy(png, job->choices.strategy);
    if (job->choices.filters != 0)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, job->choices.filters);
    png_set_compression_buffer_size(png, 256 * 1024);
    png_write_info(png, info);
    const int passes = png_set_interlace_handling(png);
    const std::size_t rowBytes = layout.rowBytes();
    for (int pass = 0; pass < passes; ++pass)
        for (std::uint32_t y = 0; y < layout.height; ++y)
            png_write_row(png, job->image->pixels.data() + std::size_t(y) * rowBytes);
    png_write_end(png, nullptr);
    return true;
}

} // namespace

EncodeChoices defaultEncodeChoices(const PngLayout& layout)
{
    // Palette and sub-byte pictures compress best unfiltered, as libpng advises.
    if (layout.colourType == ColourType::Palette || layout.bitDepth < 8)
        return {6, Z_DEFAULT_STRATEGY, PNG_FILTER_NONE};
    // Filtered rows of photographs are small differences with few long
    // matches: run-length matching keeps the runs of flat areas and on a
    // 6000 x 4000 photograph-like picture was 4.5x faster than level 6 and 6%
    // smaller (png_encode_choices).
    return {1, Z_RLE, PNG_ALL_FILTERS};
}

std::vector<std::uint8_t> encodeStream(const PngImage& image, const EncodeChoices& choices)
{
    std::vector<std::uint8_t> out;
    std::uint64_t compressed = 0;
    for (const Chunk& chunk : image.chunks.chunks)
        if (chunk.is("IDAT"))
            compressed += chunk.dataLength;
    const std::size_t expected = static_cast<std::size_t>(compressed + compressed / 8 + 65536);
    out.reserve(expected);
    graphics::adviseHugePages(out.data(), out.capacity());

    std::vector<png_color> palette;
    for (const PaletteColour& c : image.palette)
        palette.push_back({c.red, c.green, c.blue});

    EncodeJob job;
    job.out = &out;
    job.image = &image;
    job.palette = palette.data();
    job.paletteSize = static_cast<int>(palette.size());
    job.choices = choices;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, onError, onWarning);
    if (png == nullptr)
        throw graphics::EOutOfResources();
    png_infop info = png_create_info_struct(png);
    const bool ok = info != nullptr && encodeRows(png, info, &job);
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    if (!ok)
        refuse(graphics::ErrorCode::PngCannotEncode, {job.message});
    return out;
}

namespace {

// The image data as consecutive IDAT chunks.
graphics::PixelBytes imageDataChunks(const PngImage& image)
{
    if (std::optional<graphics::PixelBytes> banded = encodeInBands(image))
        return std::move(*banded);
    const std::vector<std::uint8_t> stream = encodeStream(image, defaultEncodeChoices(image.layout));
    // libpng's stream holds its IDAT chunks together.
    const ChunkList fresh = parseChunks(stream);
    std::size_t begin = 0;
    std::size_t end = 0;
    for (const Chunk& chunk : fresh.chunks) {
        if (!chunk.is("IDAT"))
            continue;
        if (begin == 0)
            begin = chunk.offset;
        end = chunk.offset + 12 + chunk.dataLength;
    }
    return graphics::PixelBytes(stream.begin() + static_cast<std::ptrdiff_t>(begin),
                                stream.begin() + static_cast<std::ptrdiff_t>(end));
}

} // namespace

EncodedPng::EncodedPng(const PngImage& image) : encoded_(imageDataChunks(image))
{
    const std::span<const std::uint8_t> newData(encoded_);

    if (image.paletteChanged) {
        for (const PaletteColour& c : image.palette)
            palette_.insert(palette_.end(), {c.red, c.green, c.blue});
        palette_ = makeChunk("PLTE", palette_);
    }
    if (image.keyChanged && image.transparentKey) {
        std::vector<std::uint8_t> data;
        const int samples = image.layout.colourType == ColourType::Grey ? 1 : 3;
        for (int i = 0; i < samples; ++i)
            data.insert(data.end(), {static_cast<std::uint8_t>((*image.transparentKey)[std::size_t(i)] >> 8),
                                     static_cast<std::uint8_t>((*image.transparentKey)[std::size_t(i)] & 0xFF)});
        transparency_ = makeChunk("tRNS", data);
    }

    const std::span<const std::uint8_t> file(image.file);
    pieces_.push_back(file.first(kSignature.size()));
    bool dataWritten = false;
    for (const Chunk& chunk : image.chunks.chunks) {
        if (chunk.is("IDAT")) {
            if (!dataWritten)
                pieces_.push_back(newData);
            dataWritten = true;
        } else if (chunk.is("PLTE") && !palette_.empty()) {
            pieces_.push_back(palette_);
        } else if (chunk.is("tRNS") && !transparency_.empty()) {
            pieces_.push_back(transparency_);
        } else if (chunk.ancillary() && !chunk.safeToCopy() && !isKnownChunk(chunk.typeName())) {
            // Unknown and marked as depending on the image data: the format
            // says to drop it once the pixels change.
        } else {
            pieces_.push_back(chunk.whole(file));
        }
    }
    if (image.chunks.end < file.size())
        pieces_.push_back(file.subspan(image.chunks.end));
}

std::vector<std::uint8_t> EncodedPng::bytes() const
{
    std::vector<std::uint8_t> all;
    for (const std::span<const std::uint8_t>& piece : pieces_)
        all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

void savePngFile(const PngImage& image, const std::string& path)
{
    const EncodedPng encoded(image);
    graphics::replaceFile(path, std::span<const std::span<const std::uint8_t>>(encoded.pieces()));
}

} // namespace png
