/*
 * Renders a metafile by converting it to SVG, enhanced ones through emfToSvg and all others
 * through wmfToSvg, then rasterizing that SVG at the metafile's own width and height.
 */
#include "platform/metafile/MetafileRender.h"

#include "platform/metafile/EmfToSvg.h"
#include "platform/metafile/SvgRaster.h"
#include "platform/metafile/WmfToSvg.h"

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
