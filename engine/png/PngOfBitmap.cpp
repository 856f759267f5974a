// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/png/PngOfBitmap.h"

#include "engine/graphics/Errors.h"
#include "engine/graphics/PixelMemory.h"
#include "engine/png/PngChunks.h"

#include <array>

namespace png {

namespace {

// Writes the most significant byte first: 0x01020304 becomes 01 02 03 04.
void putBigEndian32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

void append(std::vector<std::uint8_t>& to, std::span<const std::uint8_t> bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}

} // namespace

PngImage pngOfBitmap(const graphics::Bitmap& bitmap)
{
    // An empty bitmap is refused before anything is built. The error is InvalidPng, carrying the
    // size-out-of-range message.
    if (bitmap.empty())
        throw graphics::EInvalidGraphic(graphics::ErrorCode::InvalidPng,
                                        graphics::Message{graphics::ErrorCode::PngSizeOutOfRange, {}});
    PngImage image;
    image.layout.width = static_cast<std::uint32_t>(bitmap.width());
    image.layout.height = static_cast<std::uint32_t>(bitmap.height());
    image.layout.bitDepth = 8;
    image.layout.colourType = ColourType::Rgb;

    // The chunk list the encoder writes around the new image data: an empty
    // IDAT marks where it goes.
    std::array<std::uint8_t, 13> header{};
    // Bytes 10 to 12 stay zero from header{}: compression 0, filter 0, not interlaced.
    putBigEndian32(header.data(), image.layout.width);
    putBigEndian32(header.data() + 4, image.layout.height);
    header[8] = 8;
    header[9] = static_cast<std::uint8_t>(ColourType::Rgb);
    append(image.file, kSignature);
    append(image.file, makeChunk("IHDR", header));
    append(image.file, makeChunk("IDAT", {}));
    append(image.file, makeChunk("IEND", {}));
    // The chunk list is parsed from the bytes just assembled (signature, IHDR, an empty IDAT,
    // IEND).
    image.chunks = parseChunks(image.file);

    const std::size_t rowBytes = image.layout.rowBytes();
    // The product is taken in 64 bits and checked before resize, so an oversized picture throws
    // instead of allocating. For example, 1000 by 1000 RGB is 3000 bytes per row and 3,000,000
    // bytes in all.
    graphics::checkPixelMemoryBudget(static_cast<unsigned long long>(rowBytes) * image.layout.height);
    image.pixels.resize(rowBytes * image.layout.height);
    // Device and Bit32 rows are read directly, 4 bytes per pixel in B, G, R order. They are
    // swapped to R, G, B and the fourth byte is dropped. Other formats go through pixel(), whose
    // low byte is red.
    const bool blueGreenRed =
        bitmap.pixelFormat() == graphics::PixelFormat::Device || bitmap.pixelFormat() == graphics::PixelFormat::Bit32;
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* out = image.row(static_cast<std::uint32_t>(y));
        if (blueGreenRed) {
            const std::uint8_t* in = bitmap.row(y).data();
            for (int x = 0; x < bitmap.width(); ++x, in += 4, out += 3) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        } else {
            for (int x = 0; x < bitmap.width(); ++x, out += 3) {
                const graphics::TColor c = bitmap.pixel(x, y); // 0x00BBGGRR
                out[0] = static_cast<std::uint8_t>(c);
                out[1] = static_cast<std::uint8_t>(c >> 8);
                out[2] = static_cast<std::uint8_t>(c >> 16);
            }
        }
    }
    // These pixels come from the bitmap, not from image data in the file, so they count as
    // changed.
    image.pixelsChanged = true;
    return image;
}

} // namespace png
