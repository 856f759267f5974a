// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Encoding a picture's pixels as the zlib stream of its image data.
//
// Rows are filtered and deflated in segments on every core, each segment a run
// of deflate blocks ending on a byte boundary, the checksums combined: one pass
// over the pixels. What is tried depends on the picture:
//   - small pictures (filtered data up to 1 MiB): each filter rule, compressed
//     whole by libdeflate; the smallest is kept;
//   - larger ones: the usual adaptive filter choice per row (none for palette
//     and sub-byte pictures, as libpng advises), and the deflate method that
//     suits the data: the input's own compression ratio says whether it is
//     drawing-like (lazy matching) or photograph-like, where a sample of rows
//     decides between run-length matching and Huffman coding alone;
//   - fast (tonsa --fast): Paeth and ISA-L's fastest level.

#include "engine/graphics/Bitmap.h"
#include "engine/png/PngDeflate.h"

#include <cstdint>
#include <span>
#include <vector>

namespace png {

struct PngImage;

struct EncodeOptions {
    bool fast = false; // speed before size
};

// How the rows are filtered: one filter type for every row, or chosen per row.
enum class FilterRule { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4, Adaptive = 5 };

// The zlib stream of the image data, in consecutive pieces that point into storage.
struct CompressedImageData {
    std::vector<graphics::PixelBytes> storage;
    std::vector<std::uint8_t> framing; // zlib header and checksum
    std::vector<std::span<const std::uint8_t>> pieces;
    std::size_t size() const;
};

CompressedImageData compressImageData(const PngImage& image, const EncodeOptions& options);

// One choice of filters and method over the whole picture (benchmarks).
CompressedImageData compressImageDataWith(const PngImage& image, FilterRule filters, DeflateMethod method);

} // namespace png
