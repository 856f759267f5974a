// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// One picture of a TIFF file (a page, or a picture a page holds in its
// SubIFDs) as its directory describes it: size, samples, compression, and its
// image data as strips or tiles. Checked so that every later step can trust it.

#include "engine/tiff/TiffStructure.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tiffile {

enum class Photometric : std::uint16_t { MinIsWhite = 0, MinIsBlack = 1, Rgb = 2, Palette = 3 };

namespace compression {
inline constexpr std::uint16_t None = 1;
inline constexpr std::uint16_t CcittRle = 2;
inline constexpr std::uint16_t CcittFax3 = 3;
inline constexpr std::uint16_t CcittFax4 = 4;
inline constexpr std::uint16_t Lzw = 5;
inline constexpr std::uint16_t OldJpeg = 6;
inline constexpr std::uint16_t Jpeg = 7;
inline constexpr std::uint16_t AdobeDeflate = 8;
inline constexpr std::uint16_t CcittRleWord = 32771;
inline constexpr std::uint16_t PackBits = 32773;
inline constexpr std::uint16_t Deflate = 32946;
inline constexpr std::uint16_t Jbig = 34661;
inline constexpr std::uint16_t Lerc = 34887;
inline constexpr std::uint16_t Lzma = 34925;
inline constexpr std::uint16_t Zstd = 50000;
inline constexpr std::uint16_t Webp = 50001;
} // namespace compression

// "LZW", "Deflate", "CCITT G4", ... or "compression N".
std::string compressionName(std::uint16_t scheme);

// Where a strip or tile's data lies.
struct Block {
    std::uint64_t offset = 0;
    std::uint64_t bytes = 0;
};

struct TiffPage {
    std::size_t directory = 0; // index into Structure::images
    std::uint64_t directoryOffset = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitsPerSample = 1;
    int samplesPerPixel = 1;
    Photometric photometric = Photometric::MinIsBlack;
    bool separatePlanes = false;
    std::uint16_t compression = compression::None;
    int predictor = 1;
    int fillOrder = 1;
    bool tiled = false;
    std::uint32_t blockWidth = 0;   // the image width for strips
    std::uint32_t blockHeight = 0;  // rows per strip, or tile length
    std::vector<Block> blocks;      // in the order of the offsets entry
    Entry offsets;                  // StripOffsets or TileOffsets
    Entry byteCounts;               // StripByteCounts or TileByteCounts
    std::optional<Entry> colourMap; // palette pictures

    int colourSamples() const { return photometric == Photometric::Rgb ? 3 : 1; }
    int extraSamples() const { return samplesPerPixel - colourSamples(); }
    int planes() const { return separatePlanes ? samplesPerPixel : 1; }
    int samplesPerBlockPixel() const { return separatePlanes ? 1 : samplesPerPixel; }
    std::uint32_t blocksAcross() const { return tiled ? (width + blockWidth - 1) / blockWidth : 1; }
    std::uint32_t blocksDown() const { return (height + blockHeight - 1) / blockHeight; }
    std::size_t blocksPerPlane() const { return std::size_t(blocksAcross()) * blocksDown(); }
    // Bytes of one decoded row of a block (rows are whole bytes).
    std::size_t blockRowBytes() const
    {
        return (std::size_t(blockWidth) * std::size_t(samplesPerBlockPixel()) * std::size_t(bitsPerSample) + 7) / 8;
    }
    // Rows libtiff decodes for block i: a whole tile, or the strip's rows.
    std::uint32_t blockRows(std::size_t i) const;
    std::size_t blockDecodedBytes(std::size_t i) const { return blockRowBytes() * blockRows(i); }
    // The plane block i belongs to (0 when samples are interleaved).
    int planeOf(std::size_t i) const { return separatePlanes ? int(i / blocksPerPlane()) : 0; }
    // Bytes of the whole picture decoded.
    std::uint64_t decodedBytes() const;
};

// Reads and checks the picture of structure.images[index]: every tag we use,
// the layouts we can write back exactly (min-is-white, min-is-black, RGB,
// palette; 1, 2, 4, 8, 16 bits; unsigned samples; lossless compressions
// libtiff encodes), the image data inside the file, not overlapping the
// directories or values, and within what its compression can hold.
// Throws graphics::EInvalidGraphic saying why not.
TiffPage readPage(std::span<const std::uint8_t> file, const Structure& structure, std::size_t index);

// The pages and pictures of a file, with the image data of all of them
// checked not to overlap one another.
std::vector<TiffPage> readPages(std::span<const std::uint8_t> file, const Structure& structure);

// "TIFF RGB 8-bit, alpha, LZW", "TIFF min-is-white 1-bit, CCITT G4, 3 pages" for `tonsa info`.
std::string describe(const std::vector<TiffPage>& pages, const Structure& structure);

} // namespace tiffile
