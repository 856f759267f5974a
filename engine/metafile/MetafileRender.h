// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A metafile drawn at its own size on white, without anti-aliasing.

#include "engine/graphics/Bitmap.h"
#include "engine/metafile/Metafile.h"

#include <string>

namespace metafile {

// The metafile's SVG, sized and hinted (see SvgRoot.h).
std::string metafileToSvg(const Metafile& metafile);

// A device-dependent bitmap of the metafile's width and height, white where it
// paints nothing. Throws EInvalidGraphic (invalid metafile) for a file the
// libraries refuse.
graphics::Bitmap renderMetafile(const Metafile& metafile);

} // namespace metafile
