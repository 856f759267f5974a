// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The five row filters of PNG (none, sub, up, average, Paeth): applying them
// when encoding, undoing them when decoding. bpp: whole bytes per pixel (1 for
// depths below 8). prev is null for the first row (a row of zeros).

#include <cstddef>
#include <cstdint>

namespace png {

// Undoes filter `type`: the filtered bytes in, the row out. row may be
// filtered itself or lie before it in the same buffer (rows moving down over
// their filter bytes). False for an unknown filter type.
bool unfilterRow(int type, const std::uint8_t* filtered, std::uint8_t* row, const std::uint8_t* prev,
                 std::size_t length, std::size_t bpp);

// Writes the filter byte `type` and the filtered row to out (length + 1 bytes).
void filterRow(int type, const std::uint8_t* row, const std::uint8_t* prev, std::size_t length, std::size_t bpp,
               std::uint8_t* out);

// The usual adaptive choice (libpng's, ImageMagick's): each of the five filters
// is tried and the row whose bytes, read as signed, have the smallest sum of
// magnitudes is written (filter byte first, length + 1 bytes). scratch holds
// 2 * (length + 1) bytes. Returns the filter chosen.
int filterRowAdaptive(const std::uint8_t* row, const std::uint8_t* prev, std::size_t length, std::size_t bpp,
                      std::uint8_t* out, std::uint8_t* scratch);

// filterRow with Paeth: predicts photographs well and turns flat areas into
// zeros, at a fifth of the adaptive choice's cost (--fast).
void filterRowPaeth(const std::uint8_t* row, const std::uint8_t* prev, std::size_t length, std::size_t bpp,
                    std::uint8_t* out);

} // namespace png
