// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/MetafileRender.h"

#include "engine/metafile/EmfToSvg.h"
#include "engine/metafile/SvgRaster.h"
#include "engine/metafile/WmfToSvg.h"

namespace metafile {

std::string metafileToSvg(const Metafile& metafile, int width, int height)
{
    // An enhanced metafile goes to the EMF writer; any other kind goes to the WMF writer, both
    // given the same pixel size.
    return metafile.kind() == MetafileKind::Enhanced ? emfToSvg(metafile, width, height)
                                                     : wmfToSvg(metafile, width, height);
}

graphics::Bitmap renderMetafile(const Metafile& metafile, int width, int height)
{
    // The SVG is written for the same width x height that librsvg's viewport and the bitmap use,
    // so its view box fills the bitmap.
    return rasterizeSvg(metafileToSvg(metafile, width, height), width, height);
}

graphics::Bitmap renderMetafile(const Metafile& metafile)
{
    // Draws at the metafile's own width() and height().
    return renderMetafile(metafile, metafile.width(), metafile.height());
}

} // namespace metafile
