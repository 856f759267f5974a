// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/EmfToSvg.h"

#include "engine/metafile/EmfHeader.h"
#include "engine/metafile/EmfPlayer.h"

namespace metafile {

std::string emfToSvg(const Metafile& emf, int width, int height)
{
    // The header is read before the player is built, and the player gets it with the metafile and
    // the pixel size.
    const EmfHeader header = readEmfHeader(emf.bytes());
    return EmfPlayer(emf, header, width, height).play();
}

} // namespace metafile
