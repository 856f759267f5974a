// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/WmfToSvg.h"

#include "engine/metafile/WmfHeader.h"
#include "engine/metafile/WmfPlayer.h"

namespace metafile {

std::string wmfToSvg(const Metafile& wmf)
{
    const WmfHeader header = readWmfHeader(wmf.bytes());
    return WmfPlayer(wmf, header).play();
}

} // namespace metafile
