#include "engine/metafile/EmfToSvg.h"

#include "engine/metafile/EmfHeader.h"
#include "engine/metafile/EmfPlayer.h"

namespace metafile {

std::string emfToSvg(const Metafile& emf)
{
    const EmfHeader header = readEmfHeader(emf.bytes());
    return EmfPlayer(emf, header).play();
}

} // namespace metafile
