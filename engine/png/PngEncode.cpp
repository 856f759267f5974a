// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/png/PngImageData.h"
#include "engine/png/PngImage.h"

#include "engine/graphics/SafeFile.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>

namespace png {

namespace {

// For example, a 2.5 MiB stream becomes three IDAT chunks of 1, 1 and 0.5 MiB.
constexpr std::size_t kChunkData = 1u << 20; // image data per IDAT chunk written

} // namespace

// The stream cut into IDAT chunks: each a header, slices of the stream's
// pieces (no copy) and its CRC.
void EncodedPng::frameImageData()
{
    // There is at least one chunk, so an empty stream still gives one IDAT of length zero. Each
    // chunk takes 12 bytes of framing_: length, type and CRC.
    const std::size_t total = imageData_.size();
    const std::size_t chunks = std::max<std::size_t>(1, (total + kChunkData - 1) / kChunkData);
    framing_.resize(12 * chunks); // pieces point into it: sized once
    std::size_t piece = 0;
    std::size_t offset = 0;
    std::size_t left = total;
    for (std::size_t c = 0; c < chunks; ++c) {
        const std::size_t length = std::min(kChunkData, left);
        std::uint8_t* head = framing_.data() + 12 * c;
        std::uint8_t* crc = head + 8;
        // The chunk length is stored big-endian, most significant byte first.
        for (int i = 0; i < 4; ++i)
            head[i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
        std::memcpy(head + 4, "IDAT", 4);
        // The CRC covers the type and the data but not the length.
        std::uint32_t sum = libdeflate_crc32(0, head + 4, 4);
        imageDataPieces_.emplace_back(head, 8);
        // The piece index and offset carry over from chunk to chunk. One chunk can draw on several
        // pieces, and one piece can span several chunks. An empty piece gives take 0 and is simply
        // stepped over.
        for (std::size_t filled = 0; filled < length;) {
            const std::span<const std::uint8_t> from = imageData_.pieces[piece];
            const std::size_t take = std::min(length - filled, from.size() - offset);
            if (take > 0) {
                imageDataPieces_.push_back(from.subspan(offset, take));
                sum = libdeflate_crc32(sum, from.data() + offset, take);
            }
            filled += take;
            offset += take;
            if (offset == from.size()) {
                ++piece;
                offset = 0;
            }
        }
        for (int i = 0; i < 4; ++i)
            crc[i] = static_cast<std::uint8_t>(sum >> (24 - 8 * i));
        imageDataPieces_.emplace_back(crc, 4);
        left -= length;
    }
}

// pieces_ becomes the whole output as spans into image.file, the compressed stream and this
// object's own buffers, with nothing copied. image must therefore outlive this object.
EncodedPng::EncodedPng(const PngImage& image, const EncodeOptions& options)
{
    const std::span<const std::uint8_t> file(image.file);
    if (image.pixelsChanged) {
        imageData_ = compressImageData(image, options);
        frameImageData();
    } else {
        // With the pixels unchanged, the original IDAT chunks are reused whole, framing included.
        for (const Chunk& chunk : image.chunks.chunks)
            if (chunk.is("IDAT"))
                imageDataPieces_.push_back(chunk.whole(file));
    }

    if (image.paletteChanged) {
        for (const PaletteColour& c : image.palette)
            palette_.insert(palette_.end(), {c.red, c.green, c.blue});
        // palette_ first gathers the RGB triples and is then replaced by the complete PLTE chunk.
        palette_ = makeChunk("PLTE", palette_);
    }
    if (image.keyChanged && image.transparentKey) {
        std::vector<std::uint8_t> data;
        // The key holds one 16-bit sample for grey and three for RGB, each written big-endian.
        const int samples = image.layout.colourType == ColourType::Grey ? 1 : 3;
        for (int i = 0; i < samples; ++i)
            data.insert(data.end(), {static_cast<std::uint8_t>((*image.transparentKey)[std::size_t(i)] >> 8),
                                     static_cast<std::uint8_t>((*image.transparentKey)[std::size_t(i)] & 0xFF)});
        transparency_ = makeChunk("tRNS", data);
    }

    pieces_.push_back(file.first(kSignature.size()));
    const bool criticalChanged = image.pixelsChanged || image.paletteChanged;
    bool dataWritten = false;
    for (const Chunk& chunk : image.chunks.chunks) {
        if (chunk.is("IDAT")) {
            // The whole new stream goes where the first original IDAT stood, and any later IDATs
            // are dropped.
            if (!dataWritten)
                pieces_.insert(pieces_.end(), imageDataPieces_.begin(), imageDataPieces_.end());
            dataWritten = true;
        } else if (chunk.is("PLTE") && !palette_.empty()) {
            pieces_.push_back(palette_);
        } else if (chunk.is("tRNS") && !transparency_.empty()) {
            pieces_.push_back(transparency_);
        } else if (criticalChanged && chunk.ancillary() && !chunk.safeToCopy() && !isKnownChunk(chunk.typeName())) {
            // Unknown and marked as depending on the image data: the format
            // says to drop it once the image data or the palette change.
        } else {
            pieces_.push_back(chunk.whole(file));
        }
    }
    // Bytes past the end of the parsed chunks are kept as they are.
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

void savePngFile(const PngImage& image, const std::string& path, const EncodeOptions& options)
{
    const EncodedPng encoded(image, options);
    // The spans are passed on as they are, so the file is written straight from the pieces.
    graphics::replaceFile(path, std::span<const std::span<const std::uint8_t>>(encoded.pieces()));
}

} // namespace png
