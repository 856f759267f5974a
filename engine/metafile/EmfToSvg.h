// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// An enhanced metafile as SVG, through libemf2svg, with our root element (see
// SvgRoot.h) mapping the metafile's frame onto its size in pixels.

#include "engine/metafile/Metafile.h"

#include <string>

namespace metafile {

// Throws EInvalidGraphic (invalid metafile) when libemf2svg refuses the file.
std::string emfToSvg(const Metafile& emf);

} // namespace metafile
