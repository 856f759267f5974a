// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A bitmap record's picture placed for the painter, the same for both formats:
// the part of the bitmap the record names (rows counted from the bottom for
// the records that take a bottom-up bitmap as stored), stretched over the
// destination's parallelogram.

#include "engine/metafile/DibFile.h"
#include "engine/metafile/GdiSvgPainter.h"

#include <optional>

namespace metafile {

struct BitmapSource {
    double x = 0, y = 0, width = 0, height = 0; // pixels of the bitmap
    bool fromBottom = false; // y counts rows from the bottom (the DIB-to-device records)
    bool stretched = true;   // the record stretches the source onto the destination
};

// destination: the unit square's image in the drawing. nullopt when there is
// nothing to draw.
std::optional<DrawingImage> placeBitmap(std::optional<DibPicture> picture, BitmapSource source,
                                        const Affine& destination, std::uint32_t rop);

// The source part of a BMP picture scaled to width x height pixels by taking
// each pixel's nearest source pixel, turned over across and down when asked:
// what the old device's stretching gave, so that no colour appears that the
// bitmap does not have. nullopt when the picture cannot be read here (then the
// SVG renderer scales it).
std::optional<DibPicture> resampleNearest(const DibPicture& picture, const DrawingBox& source, int width, int height,
                                          bool mirrorX, bool mirrorY);

} // namespace metafile
