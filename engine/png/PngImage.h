// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A PNG file held for recolouring: its original bytes and chunks, and its
// pixels decoded. Saving writes every chunk back as it was, except the image
// data (encoded again from the pixels) and PLTE/tRNS where they changed.

#include "engine/graphics/Bitmap.h"
#include "engine/png/PngChunks.h"
#include "engine/png/PngImageData.h"
#include "engine/png/PngLayout.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace png {

struct PaletteColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const PaletteColour&, const PaletteColour&) = default;
};

struct PngImage {
    std::vector<std::uint8_t> file; // the original bytes; the chunk list points into them
    ChunkList chunks;
    PngLayout layout;
    // Rows top-down, layout.rowBytes() each, no filter bytes, samples as in the
    // file (packed below 8 bits, most significant first; 16 bits big-endian).
    // With pixelsFiltered, the image data inflated and not yet unfiltered:
    // each row after its filter byte (row() means nothing then).
    graphics::PixelBytes pixels;
    bool pixelsFiltered = false;

    std::vector<PaletteColour> palette;     // PLTE
    std::vector<std::uint8_t> paletteAlpha; // tRNS of a palette picture: alpha per index
    // tRNS of a grey or RGB picture: the one colour that is transparent (grey in [0]).
    std::optional<std::array<std::uint16_t, 3>> transparentKey;

    bool paletteChanged = false;
    bool keyChanged = false;
    // Set by an operation that rewrote pixels. Until then the file's own image
    // data is written back byte for byte (a palette-only change keeps it).
    bool pixelsChanged = false;

    std::uint8_t* row(std::uint32_t y) { return pixels.data() + std::size_t(y) * layout.rowBytes(); }
    const std::uint8_t* row(std::uint32_t y) const { return pixels.data() + std::size_t(y) * layout.rowBytes(); }
    // Alpha of palette index i (255 past the end of tRNS).
    std::uint8_t alphaOfIndex(std::size_t i) const { return i < paletteAlpha.size() ? paletteAlpha[i] : 255; }
};

// Decodes a whole file held in memory. Everything is checked before pixel
// memory is allocated (the header, the chunk stream, the size against the
// layer's limit and against what the compressed data can possibly hold).
// Throws graphics::EInvalidGraphic saying what is wrong, EOutOfResources for a
// picture above the limit.
// How decoding leaves the rows: unfiltered, or still filtered where the
// picture could be inverted so (PngFilteredInvert.h); processPng and the
// encoder take either, unfilterPixels finishes the decoding.
enum class RowState { Unfiltered, FilteredWherePossible };
PngImage decodePng(std::vector<std::uint8_t> file, RowState rows = RowState::Unfiltered);

// Undoes the filters of pixels held filtered (nothing otherwise).
void unfilterPixels(PngImage& image);

// What the chunks of an open file say, without decoding the image data or
// allocating anything for it: IHDR's layout and whether a tRNS chunk is
// there. Every chunk's CRC is checked through a small buffer. Throws
// graphics::EInvalidGraphic for a chunk stream that ends early, a damaged
// chunk, or an IHDR that is missing or wrong.
struct PngSummary {
    PngLayout layout;
    bool transparency = false;
};
PngSummary readPngHeaders(int fd, std::uint64_t fileSize);

// Reads and decodes a file; EFOpenError when it cannot be read.
PngImage loadPngFile(const std::string& path);
// As above, from a file already open (held locked by a caller); path names it.
PngImage loadPngFile(int fd, const std::string& path, RowState rows = RowState::Unfiltered);

// The file's bytes as they are to be written: the original chunks, the image
// data encoded anew where the pixels changed, PLTE and tRNS rewritten where
// they changed, unknown chunks that are unsafe to copy over changed pixels
// left out.
class EncodedPng {
  public:
    explicit EncodedPng(const PngImage& image, const EncodeOptions& options = {});
    // Consecutive pieces of the file, pointing into the image and this object.
    const std::vector<std::span<const std::uint8_t>>& pieces() const { return pieces_; }
    std::vector<std::uint8_t> bytes() const;

  private:
    void frameImageData();

    CompressedImageData imageData_;
    std::vector<std::uint8_t> framing_; // IDAT chunk headers and CRCs
    std::vector<std::span<const std::uint8_t>> imageDataPieces_;
    std::vector<std::uint8_t> palette_;
    std::vector<std::uint8_t> transparency_;
    std::vector<std::span<const std::uint8_t>> pieces_;
};

} // namespace png
