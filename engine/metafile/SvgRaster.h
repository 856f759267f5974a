// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Draws an SVG document with librsvg into a new bitmap of the given size, white
// wherever the document paints nothing.

#include "engine/graphics/Bitmap.h"

#include <string>

namespace metafile {

// A device-dependent (32-bit) bitmap of width x height. Throws EInvalidGraphic
// (invalid metafile) when librsvg cannot read the document, EOutOfResources when
// the bitmap is too large to draw.
graphics::Bitmap rasterizeSvg(const std::string& svg, int width, int height);

} // namespace metafile
