// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Deflating filtered rows: the ways of compressing a segment of the image
// data, each a run of raw deflate blocks that ends on a byte boundary, so that
// segments compressed on different threads join into one zlib stream.
//
// Three libraries and one coder of our own, each for what it does best here
// (measured on 6000 x 4000 pictures, docs/architecture.md "engine/png"):
//   ours      Huffman-coded bytes and long runs (LiteralDeflate.h): noisy
//             photographs, at several times zlib's Huffman-only speed;
//   zlib      run-length matching and lazy matching with a preset dictionary:
//             the sizes of ImageMagick's output or better on photographs and
//             screenshots, and streams that can stop on a byte boundary and go
//             on in another thread;
//   ISA-L     igzip level 1 for --fast: three times zlib's fastest speed;
//   libdeflate level 12 for small pictures compressed whole: the smallest
//             stream of the three, too slow for large ones.

#include "engine/graphics/Bitmap.h"

#include <cstdint>
#include <span>

namespace png {

enum class DeflateMethod {
    RunLength,   // zlib Z_RLE: photographs with flat areas
    Literals,    // ours: Huffman-coded bytes and runs, noisy photographs
    Matching,    // zlib level 6: screenshots, drawings, text
    Fast,        // ISA-L level 1
    Strongest,   // zlib level 9: tiny pictures, beside libdeflate
};

// Compresses data as raw deflate blocks ending on a byte boundary (sync flush),
// or with the final block when last. dictionary: the bytes just before data in
// the stream (at most 32 KiB are used), for methods that look back.
graphics::PixelBytes deflateSegment(DeflateMethod method, std::span<const std::uint8_t> data,
                                    std::span<const std::uint8_t> dictionary, bool last);

// The whole of data as one final raw deflate stream made by libdeflate at
// level (1-12; 12 makes it smallest).
graphics::PixelBytes deflateWhole(std::span<const std::uint8_t> data, int level);

// Whether a method uses the bytes before its segment.
bool looksBack(DeflateMethod method);

} // namespace png
