// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The container of a TIFF file as it lies on disk: byte order, classic or
// BigTIFF, and every directory that describes a picture (the pages of the
// main chain and the pictures their SubIFDs hold), each entry with the place
// of its value. We read it ourselves, beside libtiff, because a file is
// written back byte for byte with only its image data and the entries that
// point at that data changed: that needs the positions of things, which
// libtiff does not give.

#include "engine/tiff/ByteOrder.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tiffile {

namespace tag {
inline constexpr std::uint16_t NewSubfileType = 254;
inline constexpr std::uint16_t ImageWidth = 256;
inline constexpr std::uint16_t ImageLength = 257;
inline constexpr std::uint16_t BitsPerSample = 258;
inline constexpr std::uint16_t Compression = 259;
inline constexpr std::uint16_t Photometric = 262;
inline constexpr std::uint16_t FillOrder = 266;
inline constexpr std::uint16_t StripOffsets = 273;
inline constexpr std::uint16_t SamplesPerPixel = 277;
inline constexpr std::uint16_t RowsPerStrip = 278;
inline constexpr std::uint16_t StripByteCounts = 279;
inline constexpr std::uint16_t PlanarConfig = 284;
inline constexpr std::uint16_t T4Options = 292;
inline constexpr std::uint16_t T6Options = 293;
inline constexpr std::uint16_t Predictor = 317;
inline constexpr std::uint16_t ColorMap = 320;
inline constexpr std::uint16_t TileWidth = 322;
inline constexpr std::uint16_t TileLength = 323;
inline constexpr std::uint16_t TileOffsets = 324;
inline constexpr std::uint16_t TileByteCounts = 325;
inline constexpr std::uint16_t SubIfds = 330;
inline constexpr std::uint16_t ExtraSamples = 338;
inline constexpr std::uint16_t SampleFormat = 339;
inline constexpr std::uint16_t ImageDepth = 32997;
inline constexpr std::uint16_t ExifIfd = 34665;
inline constexpr std::uint16_t GpsIfd = 34853;
inline constexpr std::uint16_t MakerNote = 37500;
inline constexpr std::uint16_t InteropIfd = 40965;
} // namespace tag

struct Entry {
    std::uint16_t tag = 0;
    std::uint16_t type = 0;
    std::uint64_t count = 0;
    std::size_t at = 0;      // the entry itself
    std::size_t valueAt = 0; // its value (inside the file): in the entry when it fits there
    int typeBytes = 0;       // bytes per value; 0 for a type the format does not define
    std::uint64_t valueBytes() const { return count * std::uint64_t(typeBytes); }
};

struct Directory {
    std::uint64_t offset = 0;
    std::vector<Entry> entries;
    bool subImage = false; // reached through SubIFDs rather than the main chain

    const Entry* find(std::uint16_t tag) const;
};

// Bytes [begin, end) of the file.
struct Range {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
};

// A field of the file that holds the offset of something else in it.
struct Pointer {
    std::size_t at = 0;
    int bytes = 4;
    std::uint64_t target = 0;
};

struct Structure {
    ByteOrder order;
    bool bigTiff = false;
    // The pages of the main chain in order, then the pictures reached through
    // SubIFDs.
    std::vector<Directory> images;
    // Bytes whose meaning we know and that are no image data: the header,
    // every directory (EXIF, GPS and interoperability ones too) and the values
    // their entries point at. Image data that overlaps them is refused.
    std::vector<Range> known;
    // Every offset field we know of besides the image data's: the header's,
    // each directory's next one, each value that lies outside its entry, and
    // the values of SubIFDs, EXIF, GPS and interoperability entries. Bytes
    // may move only where every field pointing at them is one of these.
    std::vector<Pointer> pointers;
    // Every entry whose value lies outside it, in any directory. No value
    // overlaps a directory or the header.
    std::vector<Entry> values;
    // Places whose content may hold offsets we cannot follow: maker notes,
    // directories of tags we do not read. Nothing there or after them moves.
    std::vector<std::uint64_t> unmovable;
};

bool hasTiffHeader(std::span<const std::uint8_t> bytes);

// Reads the header and every directory. Throws graphics::EInvalidGraphic
// ("TIFF: ...") for a file that is no TIFF, a directory or a value outside
// the file or over a directory, an entry of a type the format does not
// define, directories that overlap or form a loop, no picture at all.
Structure parseStructure(std::span<const std::uint8_t> file);

// The values of an entry of an integer type (BYTE, SHORT, LONG, LONG8, IFD,
// IFD8); throws EInvalidGraphic naming the tag for another type.
std::vector<std::uint64_t> integers(std::span<const std::uint8_t> file, const ByteOrder& order, const Entry& entry);

// The first value of an integer entry, or `absent` when the directory has none.
std::uint64_t integer(std::span<const std::uint8_t> file, const ByteOrder& order, const Directory& directory,
                      std::uint16_t tag, std::uint64_t absent);

} // namespace tiffile
