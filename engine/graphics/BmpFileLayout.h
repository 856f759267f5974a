// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a bitmap keeps of the BMP file it was read from, so that writing it back
// changes the pixel values and nothing else the file says: header version,
// resolution, colour counts, colour space and profile, row order, compression,
// bit fields, palette length, and any bytes between the headers and the pixels
// or after the pixels. Only the two size fields change, and only when a
// compressed stream is encoded again to a new length.

#include "engine/graphics/Bitmap.h"
#include "engine/graphics/BmpLayout.h"
#include "engine/graphics/FileIo.h"
#include "engine/graphics/SafeFile.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace graphics {

// Part of the source file, kept as a place in it rather than as bytes: the
// file stays open for as long as the record lives, and the bytes are copied
// from it when the bitmap is written.
struct SourceRange {
    std::shared_ptr<const fileio::FileDescriptor> file;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

struct BmpFileLayout {
    // The file's bytes before its pixel data: `head` holds them, or, for a
    // head too large to hold, their first part (every header, mask and the
    // palette) with the rest in headRest.
    std::vector<std::uint8_t> head;
    SourceRange headRest;
    // The file's bytes after its pixel data: `tail`, or tailRange when too
    // large to hold.
    std::vector<std::uint8_t> tail;
    SourceRange tailRange;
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
    // An empty file: the empty bitmap it gave is written back as an empty file.
    bool emptyFile = false;
    // RLE: the pixels the stream left unwritten (decodeRle); empty when none.
    std::vector<bool> skipped;

    std::uint64_t headSize() const { return head.size() + headRest.size; }
    std::uint64_t tailSize() const { return tail.size() + tailRange.size; }
};

// Largest head or tail held in memory; more is copied from the source file
// when written (a few KB is usual: headers, palette, a colour profile).
inline constexpr std::uint64_t kMaxKeptFileBytes = 16u << 20;

// The record for a file whose layout l was read into bitmap. head: the file
// from its start, at least up to the palette's end (headRest: the rest up to
// the pixel data, when not in head); tail: the file's bytes after the pixel
// data, in memory or as a range.
std::shared_ptr<const BmpFileLayout> keepFileLayout(const BmpLayout& l, const Bitmap& bitmap,
                                                    std::span<const std::uint8_t> head, SourceRange headRest,
                                                    std::vector<std::uint8_t> tail, SourceRange tailRange);

// The record of an empty file.
std::shared_ptr<const BmpFileLayout> emptyFileLayout();

// The record with the pixels an RLE stream left unwritten added.
std::shared_ptr<const BmpFileLayout> withSkippedPixels(std::shared_ptr<const BmpFileLayout> layout,
                                                       std::vector<bool> skipped);

// Whether bitmap still has the size and layout its file record describes.
bool fitsFileLayout(const Bitmap& bitmap, const BmpFileLayout& layout);

// One piece of a file to write: bytes in memory, or a range of a source file.
struct FilePiece {
    std::span<const std::uint8_t> bytes;
    const SourceRange* range = nullptr;
    std::uint64_t size() const { return range != nullptr ? range->size : bytes.size(); }
};

// Whether the palette lies in the head held in memory, where writing puts
// the entries.
bool paletteInHead(const BmpFileLayout& layout);

// Everything a file made from bitmap and its file record holds, as pieces: the
// head with its palette and size fields brought up to date, the pixel data
// (rows straight from the bitmap, or a stream encoded into storage), the tail.
std::vector<FilePiece> fileLayoutPieces(const Bitmap& bitmap, const BmpFileLayout& layout,
                                        std::vector<std::uint8_t>& headStorage,
                                        std::vector<std::uint8_t>& streamStorage);

// The pieces before the pixel data, the head carrying these palette entries
// (paletteInHead), and those after it.
std::vector<FilePiece> fileLayoutHead(std::span<const PaletteEntry> palette, const BmpFileLayout& layout,
                                      std::vector<std::uint8_t>& headStorage);
std::vector<FilePiece> fileLayoutTail(const BmpFileLayout& layout);

// Writes the pieces in order: bytes in memory straight from where they lie,
// ranges of the source file copied from it inside the kernel where it can.
// Returns the bytes written. EFCreateError on failure.
std::uint64_t writeFilePieces(std::span<const FilePiece> pieces, TempFile& temp);

} // namespace graphics
