// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// An enhanced metafile as SVG, played by our own record player (EmfPlayer.h),
// with our root element (see SvgRoot.h) mapping the picture frame onto the
// metafile's size in pixels.

#include "engine/metafile/Metafile.h"

#include <string>

namespace metafile {

// Throws EInvalidGraphic (invalid metafile) when the header is not valid.
// A damaged record ends or is skipped; what came before it is kept.
// width, height: the picture's size in pixels.
std::string emfToSvg(const Metafile& emf, int width, int height);

} // namespace metafile
