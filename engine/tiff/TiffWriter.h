#pragma once
// Writing a TIFF file back with new image data for some of its strips or
// tiles, every other byte kept.
//
// The new blocks go, in the order their data had in the file, into the space
// the old blocks took: each run of adjacent old blocks is one stretch, filled
// from its start; a block that does not fit goes on to the next stretch. The
// last block of a stretch takes the stretch's free end into its byte count
// (readers stop at the end of the compressed data), so a later run finds the
// stretch whole again. After the last stretch, where the rest of the file is
// directories and their values (as most writers put them), that rest moves
// with the end of the data and every offset pointing into it is changed by
// the same amount; otherwise blocks that do not fit go to the end of the file.
// So nothing but image data and the offsets that point at things moves, and an
// encoder that gives every block its old size back gives the old file back.

#include "engine/tiff/TiffPage.h"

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

// The pieces of the new file, in order. Offsets and byte counts are written
// into `file` (every field keeps its type and place); the pieces point into
// `file`, into `blocks` and at static zeros. Throws graphics::EInvalidGraphic
// when an offset or byte count does not fit its field's type (or a classic
// TIFF would pass 4 GiB).
std::vector<std::span<const std::uint8_t>> placeBlocks(std::vector<std::uint8_t>& file, const Structure& structure,
                                                       const std::vector<TiffPage>& pages,
                                                       const std::vector<NewBlock>& blocks);

} // namespace tiffile
