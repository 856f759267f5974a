// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The checked description of a BMP file: everything needed to allocate the
// bitmap and to find its pixel data, read from the headers alone.

#include "engine/graphics/Bitmap.h"

#include <cstdint>
#include <span>
#include <vector>

namespace graphics {

enum class BmpEncoding { Plain, Rle4, Rle8, Rle24 };

struct BmpLayout {
    int width = 0;
    int height = 0; // rows, always positive
    bool topDown = false;
    int bitsPerPixel = 0;
    BmpEncoding encoding = BmpEncoding::Plain;
    PixelFormat format = PixelFormat::Device;
    BitMasks masks;
    std::vector<PaletteEntry> palette;
    std::uint64_t dataOffset = 0; // from the start of the file
    // Plain: bytes of stored rows present in the file (at most height rows; the
    // last row may lack its padding). RLE: bytes of the compressed stream.
    std::uint64_t dataSize = 0;
    // An embedded colour profile inside the file (size 0: none).
    std::uint64_t profileOffset = 0;
    std::uint64_t profileSize = 0;
    // Where things lie, for writing the file back as it was.
    std::uint32_t infoHeaderSize = 0;
    std::uint64_t paletteOffset = 0;  // the colour table's first entry
    std::size_t paletteEntrySize = 4; // 3 in OS/2 1.x files
};

// Reads and validates the headers. head holds the file's first bytes (at least
// headers, masks and palette); fileSize is the length of the whole file, so
// that nothing is promised that the file cannot hold. Throws EInvalidGraphic.
// With checkMemory false the pixel memory the picture needs is left unchecked
// (describing a file, not reading it).
BmpLayout readBmpLayout(std::span<const std::uint8_t> head, std::uint64_t fileSize, bool checkMemory = true);

// Largest RLE bitmap accepted for a compressed stream of the given length: a
// stream describes at most 255 pixels per two bytes unless it skips pixels, so a
// file that claims more is refused before anything is allocated (at least
// 2^20 pixels are always allowed).
std::uint64_t maxRlePixels(std::uint64_t streamBytes);

} // namespace graphics
