// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The colour operations on every picture of a TIFF file. Colour samples
// change; extra samples (alpha) never do. Min-is-white pictures are taken as
// they look (a stored v shows as max - v). Palette pictures change their
// colour map, never an index, which is exact for every operation. Inverting
// LZW, PackBits or uncompressed data changes the data's bytes in place,
// without decoding it; inverting LZW with the horizontal predictor goes
// through our own LZW; everything else is decoded block by block, changed, and
// encoded again with the block's own compression.

#include "engine/colour/Rule.h"
#include "engine/tiff/TiffImage.h"

#include <cstdint>

namespace tiffile {

struct ProcessResult {
    std::uint64_t changedPixels = 0; // of the pictures without a colour map
    bool changed = false;            // any byte of the file will change
};

// paletteOnly: refused (colour::ERefused) for a file with a picture that has
// no colour map; palette pictures are processed on their map either way.
// Throws colour::ERefused for an operation a picture cannot take exactly,
// graphics::EInvalidGraphic for damaged image data, graphics::EPixelBudget for
// decoding above the pixel memory budget; the image is then not to be written.
ProcessResult processTiff(TiffImage& image, const colour::Rule& rule, bool paletteOnly);

// Pixels of the palette pictures whose colour differs between `before` and
// `after` (the same file before and after processing): their indices are
// decoded and looked up in both colour maps.
std::uint64_t changedPalettePixels(const TiffImage& before, const TiffImage& after);

} // namespace tiffile
