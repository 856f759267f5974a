#pragma once
// What a bitmap keeps of the BMP file it was read from, so that writing it back
// changes the pixel values and nothing else the file says: header version,
// resolution, colour counts, colour space and profile, row order, compression,
// bit fields, palette length, and any bytes between the headers and the pixels
// or after the pixels. Only the two size fields change, and only when a
// compressed stream is encoded again to a new length.

#include "engine/graphics/Bitmap.h"
#include "engine/graphics/BmpLayout.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace graphics {

struct BmpFileLayout {
    std::vector<std::uint8_t> head; // the file's bytes before its pixel data
    std::vector<std::uint8_t> tail; // the file's bytes after its pixel data
    BmpEncoding encoding = BmpEncoding::Plain;
    bool topDown = false;
    std::uint64_t dataSize = 0; // plain: bytes of stored rows (the last may lack padding)
    std::uint32_t infoHeaderSize = 0;
    std::uint64_t paletteOffset = 0;
    std::size_t paletteEntrySize = 4;
    // The bitmap as the file made it; a bitmap that no longer has this size
    // and layout is written as a new one.
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::Device;
    int bitsPerPixel = 0;
    BitMasks masks;
    std::size_t paletteSize = 0;
    // RLE: the pixels the stream left unwritten (decodeRle); empty when none.
    std::vector<bool> skipped;
};

// Largest head or tail kept; a file with more around its pixels is written as
// a new one (a few KB is usual: headers, palette, a colour profile).
inline constexpr std::uint64_t kMaxKeptFileBytes = 16u << 20;

// The record for a file whose layout l was read into bitmap; null when head
// or tail would pass kMaxKeptFileBytes. head: the file from its start, at
// least up to the pixel data; tail: the file's bytes after the pixel data.
std::shared_ptr<const BmpFileLayout> keepFileLayout(const BmpLayout& l, const Bitmap& bitmap,
                                                    std::span<const std::uint8_t> head, std::vector<std::uint8_t> tail);

// The record with the pixels an RLE stream left unwritten added.
std::shared_ptr<const BmpFileLayout> withSkippedPixels(std::shared_ptr<const BmpFileLayout> layout,
                                                       std::vector<bool> skipped);

// Whether bitmap still has the size and layout its file record describes.
bool fitsFileLayout(const Bitmap& bitmap, const BmpFileLayout& layout);

// Everything a file made from bitmap and its file record holds, as pieces: the
// head with its palette and size fields brought up to date, the pixel data
// (rows straight from the bitmap, or a stream encoded into storage), the tail.
std::vector<std::span<const std::uint8_t>> fileLayoutPieces(const Bitmap& bitmap, const BmpFileLayout& layout,
                                                            std::vector<std::uint8_t>& headStorage,
                                                            std::vector<std::uint8_t>& streamStorage);

} // namespace graphics
