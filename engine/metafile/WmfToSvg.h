// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A Windows metafile as SVG, read by our own player of the drawing records: the
// packaged libwmf refuses files that the old platform played, so the records
// that draw (lines, shapes, text, bitmaps) are played here; state records follow
// the device context rules, and records without a picture of their own (clipping,
// palettes, regions, escapes) are passed over.

#include "engine/metafile/Metafile.h"

#include <string>

namespace metafile {

// Throws EInvalidGraphic (invalid metafile) when the headers are not valid.
// A damaged record ends or is skipped; what came before it is kept.
// width, height: the picture's size in pixels.
std::string wmfToSvg(const Metafile& wmf, int width, int height);

} // namespace metafile
