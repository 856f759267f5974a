// SPDX-License-Identifier: GPL-2.0-or-later
// Feeds arbitrary bytes to the enhanced metafile reader and our record player.
// Whatever the header check accepts must play to an SVG document without a
// crash, a hang or memory trouble; a damaged record only ends the picture.

#include "engine/graphics/Errors.h"
#include "engine/metafile/EmfToSvg.h"
#include "engine/metafile/Metafile.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace metafile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const Metafile emf = Metafile::fromBytes(std::vector<std::uint8_t>(data, data + size), MetafileKind::Enhanced);
        const std::string svg = emfToSvg(emf, emf.width(), emf.height());
        if (svg.empty())
            std::abort(); // an accepted file always gives a document
    } catch (const graphics::GraphicsError&) {
    }
    return 0;
}
