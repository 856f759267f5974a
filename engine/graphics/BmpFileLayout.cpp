// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/graphics/BmpFileLayout.h"

#include "engine/graphics/BmpFormat.h"
#include "engine/graphics/BmpRleEncoder.h"
#include "engine/graphics/Errors.h"
#include "engine/graphics/SafeFile.h"

#include <algorithm>

namespace graphics {

using namespace bmp;

namespace {

// Builds the record a bitmap keeps of its source BMP file and writes that file back from it.
// keepFileLayout captures the head, the tail and the layout values when a file is read.
// fitsFileLayout decides at write time whether the bitmap still matches the record.
// fileLayoutPieces then lists the output as pieces: a copy of the head with the bitmap's palette
// written in, the rows or a freshly encoded RLE stream, and the tail. writeFilePieces streams
// those pieces into a temporary file. The pieces point into the bitmap's rows and into the
// caller's headStorage and streamStorage, so all of these must outlive the write.
constexpr std::size_t kInfoStart = kFileHeaderSize;
constexpr std::size_t kImageSizeField = 20;      // in the info header, from 40 bytes on
constexpr std::size_t kProfileOffsetField = 112; // in a 124-byte header, from the info header's start
constexpr std::size_t kProfileSizeField = 116;

// Entries are written at the file's own entry size (3 bytes after an OS/2 1.x header, 4
// otherwise), so N entries cover N * paletteEntrySize bytes from paletteOffset. The palette needs
// at least paletteSize entries, and paletteInHead must hold; fitsFileLayout checks both.
void writePalette(std::span<const PaletteEntry> palette, const BmpFileLayout& layout, std::vector<std::uint8_t>& head)
{
    for (std::size_t i = 0; i < layout.paletteSize; ++i) {
        std::uint8_t* e = head.data() + layout.paletteOffset + i * layout.paletteEntrySize;
        const PaletteEntry& p = palette[i];
        e[0] = p.blue;
        e[1] = p.green;
        e[2] = p.red; // a fourth byte stays as the file had it
    }
}

// Plain rows keep their length, so only a compressed stream changes sizes.
// A compressed stream of a new length moves what follows it: the file size,
// the stream's size and a colour profile stored after the pixels follow.
void updateSizes(const BmpFileLayout& layout, std::uint64_t streamSize, std::vector<std::uint8_t>& head)
{
    // The file-size field at offset 2 has 32 bits, so a total past 4 GiB - 1 throws instead of
    // being cut short.
    const std::uint64_t fileSize = layout.headSize() + streamSize + layout.tailSize();
    if (fileSize > 0xFFFFFFFFu)
        throw EOutOfResources();
    writeU32(head.data() + 2, static_cast<std::uint32_t>(fileSize));
    if (layout.infoHeaderSize >= kInfoHeaderSize)
        writeU32(head.data() + kInfoStart + kImageSizeField, static_cast<std::uint32_t>(streamSize));
    if (layout.infoHeaderSize >= kV5HeaderSize && readU32(head.data() + kInfoStart + kProfileSizeField) != 0) {
        std::uint8_t* field = head.data() + kInfoStart + kProfileOffsetField;
        const std::uint64_t oldStreamSize = layout.dataSize;
        const std::uint64_t profileStart = kInfoStart + std::uint64_t(readU32(field));
        // Only a profile stored after the old stream moves, by the change in stream length; a
        // profile inside the head keeps its offset. Example: head 1078, old stream 5000, field
        // 6064 gives profileStart 6078, which is not before 1078 + 5000, so with a new stream of
        // 4000 the field becomes 6078 - 5000 + 4000 - 14 = 5064.
        if (profileStart >= layout.headSize() + oldStreamSize) {
            const std::uint64_t moved = profileStart - oldStreamSize + streamSize - kInfoStart;
            if (moved <= 0xFFFFFFFFu)
                writeU32(field, static_cast<std::uint32_t>(moved));
        }
    }
}

} // namespace

std::shared_ptr<const BmpFileLayout> keepFileLayout(const BmpLayout& l, const Bitmap& bitmap,
                                                    std::span<const std::uint8_t> head, SourceRange headRest,
                                                    std::vector<std::uint8_t> tail, SourceRange tailRange)
{
    // The record is kept only when the held head plus headRest reach exactly to the pixel data;
    // otherwise nullptr is returned and the bitmap is later written as a new file. Example: a
    // 2000-byte head with dataOffset 1078 keeps 1078 bytes and needs an empty headRest.
    const std::uint64_t kept = std::min<std::uint64_t>(head.size(), l.dataOffset);
    if (kept + headRest.size != l.dataOffset)
        return nullptr;
    auto layout = std::make_shared<BmpFileLayout>();
    layout->head.assign(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(kept));
    layout->headRest = std::move(headRest);
    layout->tail = std::move(tail);
    layout->tailRange = std::move(tailRange);
    layout->encoding = l.encoding;
    layout->topDown = l.topDown;
    layout->dataSize = l.dataSize;
    layout->infoHeaderSize = l.infoHeaderSize;
    layout->paletteOffset = l.paletteOffset;
    layout->paletteEntrySize = l.paletteEntrySize;
    layout->width = bitmap.width();
    layout->height = bitmap.height();
    layout->format = bitmap.pixelFormat();
    layout->bitsPerPixel = bitmap.bitsPerPixel();
    layout->masks = bitmap.masks();
    layout->paletteSize = bitmap.palette().size();
    return layout;
}

std::shared_ptr<const BmpFileLayout> emptyFileLayout()
{
    auto layout = std::make_shared<BmpFileLayout>();
    layout->emptyFile = true;
    return layout;
}

std::shared_ptr<const BmpFileLayout> withSkippedPixels(std::shared_ptr<const BmpFileLayout> layout,
                                                       std::vector<bool> skipped)
{
    if (!layout || skipped.empty())
        return layout;
    // The record is shared as const, so the skipped map goes into a copy; a null record or an
    // empty map is returned unchanged.
    auto copy = std::make_shared<BmpFileLayout>(*layout);
    copy->skipped = std::move(skipped);
    return copy;
}

bool fitsFileLayout(const Bitmap& b, const BmpFileLayout& l)
{
    if (l.emptyFile)
        return b.empty() && b.pixelFormat() == PixelFormat::Device;
    // paletteInHead is also required, because writePalette writes only into the head held in
    // memory and never into headRest.
    return b.width() == l.width && b.height() == l.height && b.pixelFormat() == l.format &&
           b.bitsPerPixel() == l.bitsPerPixel && b.masks() == l.masks && b.palette().size() == l.paletteSize &&
           paletteInHead(l);
}

bool paletteInHead(const BmpFileLayout& layout)
{
    return layout.paletteOffset + layout.paletteSize * layout.paletteEntrySize <= layout.head.size();
}

std::vector<FilePiece> fileLayoutHead(std::span<const PaletteEntry> palette, const BmpFileLayout& layout,
                                      std::vector<std::uint8_t>& headStorage)
{
    std::vector<FilePiece> pieces;
    // Only the copy is patched, so the record stays as it was read; the returned piece points into
    // headStorage.
    headStorage = layout.head;
    writePalette(palette, layout, headStorage);
    pieces.push_back({headStorage});
    if (layout.headRest.size != 0)
        pieces.push_back({{}, &layout.headRest});
    return pieces;
}

std::vector<FilePiece> fileLayoutTail(const BmpFileLayout& layout)
{
    std::vector<FilePiece> pieces;
    if (!layout.tail.empty())
        pieces.push_back({layout.tail});
    if (layout.tailRange.size != 0)
        pieces.push_back({{}, &layout.tailRange});
    return pieces;
}

std::uint64_t writeFilePieces(std::span<const FilePiece> pieces, TempFile& temp)
{
    std::uint64_t bytes = 0;
    std::vector<std::span<const std::uint8_t>> run;
    for (const FilePiece& piece : pieces) {
        bytes += piece.size();
        // Consecutive memory pieces are gathered and written together, and the gathered run is
        // flushed before each source range so the output keeps the pieces' order.
        if (piece.range == nullptr) {
            run.push_back(piece.bytes);
            continue;
        }
        temp.write(run);
        run.clear();
        temp.copyFrom(piece.range->file->get(), piece.range->offset, piece.range->size);
    }
    temp.write(run);
    return bytes;
}

std::vector<FilePiece> fileLayoutPieces(const Bitmap& bitmap, const BmpFileLayout& layout,
                                        std::vector<std::uint8_t>& headStorage,
                                        std::vector<std::uint8_t>& streamStorage)
{
    if (layout.emptyFile)
        return {};
    std::vector<FilePiece> pieces = fileLayoutHead(bitmap.palette(), layout, headStorage);
    if (layout.encoding != BmpEncoding::Plain) {
        // The stream is encoded anew with the skipped map, so pixels the source left unwritten
        // stay unwritten; the size fields are then patched in the same headStorage that already
        // holds the palette.
        streamStorage = encodeRle(bitmap, layout.encoding, &layout.skipped);
        updateSizes(layout, streamStorage.size(), headStorage);
        pieces.push_back({streamStorage});
    } else {
        // Rows in the file's order, as many bytes as the file held.
        std::uint64_t left = bitmap.stride() == 0 ? 0 : layout.dataSize;
        for (int k = 0; k < bitmap.height() && left > 0; ++k) {
            const auto row = bitmap.row(layout.topDown ? k : bitmap.height() - 1 - k);
            const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(row.size(), left));
            pieces.push_back({row.first(n)});
            left -= n;
        }
    }
    const std::vector<FilePiece> tail = fileLayoutTail(layout);
    pieces.insert(pieces.end(), tail.begin(), tail.end());
    return pieces;
}

} // namespace graphics
