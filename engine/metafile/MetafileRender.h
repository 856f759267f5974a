// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A metafile drawn on white, without anti-aliasing.

#include "engine/graphics/Bitmap.h"
#include "engine/metafile/Metafile.h"

#include <string>

namespace metafile {

// The metafile's SVG for a picture of width x height pixels (its frame
// stretched onto them; characters and bitmaps on those pixels), sized and
// hinted (see SvgRoot.h).
std::string metafileToSvg(const Metafile& metafile, int width, int height);

// A device-dependent bitmap of width x height (by default the metafile's own
// size), white where it paints nothing. Throws EInvalidGraphic (invalid
// metafile) for a file that cannot be drawn, EOutOfResources for a size too
// large to draw.
graphics::Bitmap renderMetafile(const Metafile& metafile, int width, int height);
graphics::Bitmap renderMetafile(const Metafile& metafile);

} // namespace metafile
