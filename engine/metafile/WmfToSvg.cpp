// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/WmfToSvg.h"

#include "engine/metafile/WmfHeader.h"
#include "engine/metafile/WmfPlayer.h"

namespace metafile {

std::string wmfToSvg(const Metafile& wmf, int width, int height)
{
    // The header is read from the raw bytes before the player, which needs it, is built; the
    // player plays once.
    const WmfHeader header = readWmfHeader(wmf.bytes());
    return WmfPlayer(wmf, header, width, height).play();
}

} // namespace metafile
