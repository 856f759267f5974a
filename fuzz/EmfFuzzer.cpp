// SPDX-License-Identifier: GPL-2.0-or-later
// Feeds arbitrary bytes to the enhanced metafile path: our header check, then
// the conversion to SVG through the library. A file the header check accepts
// must convert or be refused with our error, never crash or hang.

#include "engine/graphics/Errors.h"
#include "engine/metafile/EmfToSvg.h"
#include "engine/metafile/Metafile.h"

#include <cstdint>
#include <vector>

using namespace metafile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const Metafile emf = Metafile::fromBytes(std::vector<std::uint8_t>(data, data + size), MetafileKind::Enhanced);
        (void)emfToSvg(emf);
    } catch (const graphics::GraphicsError&) {
    }
    return 0;
}
