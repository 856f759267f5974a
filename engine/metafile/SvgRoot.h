// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The root element every metafile's SVG gets: the picture's size in pixels, the
// part of the drawing's coordinates that fills it (stretched, as the old player
// stretched a frame onto its rectangle) and the hints that turn anti-aliasing off,
// so that a filled colour stays one exact colour up to its edges.

#include <string>

namespace metafile {

struct ViewBox {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

std::string svgRootTag(int width, int height, const ViewBox& view);

// Replaces the first <svg ...> start tag of document by rootTag. Throws
// EInvalidGraphic (invalid metafile) when the document has none.
void replaceSvgRoot(std::string& document, const std::string& rootTag);

} // namespace metafile
