// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A GIF file held for recolouring. Its blocks are read here, not by giflib,
// because the file is written back byte for byte: every frame, colour table,
// extension (graphic control, comments, application data such as the loop
// count or XMP, plain text, unknown ones) and the bytes after the trailer stay
// as they are. Only colour tables change: every operation on a GIF is exact on
// its colour tables (each pixel shows its table's entry), so no index and no
// image data ever needs to change.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace gif {

// A colour table in the file: entries * 3 bytes of red, green, blue at offset.
struct ColourTable {
    std::size_t offset = 0;
    std::size_t entries = 0;
};

struct Frame {
    std::uint16_t left = 0;
    std::uint16_t top = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    bool interlaced = false;
    std::size_t table = 0;     // index into GifFile::tables: the frame's own, or the global one
    int transparentIndex = -1; // from the graphic control extension before the frame
    int minimumCodeSize = 2;
    std::size_t dataOffset = 0; // the first data sub-block (after the code size byte)
    std::size_t dataEnd = 0;    // just past the terminating empty sub-block
    std::size_t dataBytes = 0;  // bytes of image data without the sub-blocks' size bytes
};

struct GifFile {
    std::vector<std::uint8_t> bytes;
    bool version89 = true;
    std::uint16_t width = 0; // the logical screen
    std::uint16_t height = 0;
    bool hasGlobalTable = false; // then tables[0] is the global table
    std::vector<ColourTable> tables;
    std::vector<Frame> frames;
    std::size_t extensions = 0; // comment, application, plain text and others besides graphic control
};

bool hasGifSignature(std::span<const std::uint8_t> bytes);

// Reads and checks the block structure of a whole file (no image data is
// decoded): every block complete and inside the file, a colour table for
// every frame, the trailer present, no frame claiming more pixels than its
// data can hold. Throws graphics::EInvalidGraphic ("GIF: ...").
GifFile readGif(std::vector<std::uint8_t> bytes);

// Reads and checks a file; EFOpenError when it cannot be read. The file is
// held whole: one larger than the pixel memory budget is refused with
// EOutOfResources.
GifFile loadGifFile(const std::string& path);
// As above, from a regular file already open (a caller may hold it locked);
// path names it in messages.
GifFile loadGifFile(int fd, const std::string& path);

// "GIF 256 colours, 200 frames, transparency, interlaced" for `tonsa info`.
std::string describe(const GifFile& file);

} // namespace gif
