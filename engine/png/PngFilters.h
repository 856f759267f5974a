// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The five row filters of PNG (none, sub, up, average, Paeth): applying them
// when encoding, undoing them when decoding. bpp: whole bytes per pixel (1 for
// depths below 8). prev is null for the first row (a row of zeros).

#include <cstddef>
#include <cstdint>

namespace png {

// Undoes filter `type` on row in place. False for an unknown filter type.
bool unfilterRow(int type, std::uint8_t* row, const std::uint8_t* prev, std::size_t length, std::size_t bpp);

// Writes the filter byte (Paeth) and the filtered row to out (length + 1
// bytes). Paeth predicts photographs best and turns flat areas into zeros;
// choosing per row among all five, as libpng does, cost five times the
// filtering time and gave the same size on our test picture (libpng chose
// Paeth for every row of it).
void filterRowPaeth(const std::uint8_t* row, const std::uint8_t* prev, std::size_t length, std::size_t bpp,
                    std::uint8_t* out);

} // namespace png
