// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Writing a TIFF file back with new image data for some of its strips or
// tiles, every other byte kept.
//
// Each run of adjacent old blocks is a stretch; its new blocks go into it in
// their order. What lies between one stretch and the next (directories, their
// values, image data that stays) moves with the end of the stretch before it,
// every offset pointing into it changed by the same amount, as long as we know
// every pointer into it (so most writers' files, data then directory, page
// after page, keep their layout whatever the new data's size). Where
// something we cannot follow lies (bytes nothing we know points at, a maker
// note), it and everything before it stays in place: a stretch before it ends
// where it did, its last block taking the free end into its byte count
// (readers stop at the end of the compressed data), and a block that does not
// fit goes to the end of the file. So nothing but image data and the offsets
// that point at things changes, and an encoder that gives every block its old
// size back gives the old file back byte for byte.

#include "engine/tiff/TiffPage.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace tiffile {

// New data for block `block` of pages[page].
struct NewBlock {
    std::size_t page = 0;
    std::size_t block = 0;
    std::vector<std::uint8_t> data;
};

// A field of the file written anew: an offset or a byte count.
struct FieldPatch {
    std::uint64_t at = 0;
    std::array<std::uint8_t, 8> bytes{};
    int size = 0;
};

// The new file: its pieces in order, pointing into `file`, into `blocks`, at
// static zeros and into `patches` (the offsets and byte counts that changed,
// each field keeping its type and place). Throws graphics::EInvalidGraphic
// when an offset or byte count does not fit its field's type (or a classic
// TIFF would pass 4 GiB).
struct PlacedFile {
    std::vector<FieldPatch> patches;
    std::vector<std::span<const std::uint8_t>> pieces;
};
void placeBlocks(const std::vector<std::uint8_t>& file, const Structure& structure, const std::vector<TiffPage>& pages,
                 const std::vector<NewBlock>& blocks, PlacedFile& placed);

} // namespace tiffile
