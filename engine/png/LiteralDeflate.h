// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Deflate made of Huffman-coded bytes and runs: each block of the input gets
// its own Huffman code for the bytes it holds, and a stretch of one byte
// repeated (kMinRun or longer) is coded as matches at distance 1. What zlib's
// Huffman-only and run-length strategies give on filtered photographs, where
// looking for longer matches does not pay, at several times their speed: no
// match search, a histogram and a table lookup per byte (docs/architecture.md,
// engine/png, says why this is ours and not a library's).

#include "engine/graphics/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace png {

// Raw deflate blocks for data, ending on a byte boundary (an empty stored
// block, as zlib's sync flush) or, when last, with the final block. The
// result inflates to data whatever came before it in the stream.
graphics::PixelBytes deflateLiterals(std::span<const std::uint8_t> data, bool last);

namespace literal_deflate {

// The shortest run coded as matches (shorter ones stay bytes).
inline constexpr std::size_t kMinRun = 16;

// Input bytes per block, each with its own code (or stored, where that is
// smaller: a stored block holds at most 65535 bytes).
inline constexpr std::size_t kBlockBytes = 65535;

// Code lengths (at most maxBits) of a Huffman code for the frequencies of
// `count` symbols; symbols of frequency 0 get 0, and at least two symbols get
// a code, so that every inflater takes it. The code is complete. count <= 288.
void codeLengths(const std::uint32_t* frequencies, std::size_t count, unsigned maxBits, std::uint8_t* lengths);

} // namespace literal_deflate

} // namespace png
