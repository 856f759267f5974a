// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/MetafileRender.h"

#include "engine/metafile/EmfToSvg.h"
#include "engine/metafile/SvgRaster.h"
#include "engine/metafile/WmfToSvg.h"

namespace metafile {

std::string metafileToSvg(const Metafile& metafile)
{
    return metafile.kind() == MetafileKind::Enhanced ? emfToSvg(metafile) : wmfToSvg(metafile);
}

graphics::Bitmap renderMetafile(const Metafile& metafile)
{
    return rasterizeSvg(metafileToSvg(metafile), metafile.width(), metafile.height());
}

} // namespace metafile
