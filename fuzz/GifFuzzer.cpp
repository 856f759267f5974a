// SPDX-License-Identifier: GPL-2.0-or-later
// Feeds arbitrary bytes to the GIF reader. Whatever it accepts and inverts
// must read again with the same blocks, and inverting twice must give the
// file back byte for byte.

#include "engine/gif/GifFile.h"
#include "engine/gif/GifProcess.h"
#include "engine/graphics/Errors.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> original(data, data + size);
    gif::GifFile file;
    try {
        file = gif::readGif(original);
        gif::processGif(file, colour::Rule{colour::Operation::Invert});
    } catch (const graphics::GraphicsError&) {
        return 0;
    }
    gif::GifFile again = gif::readGif(file.bytes);
    check(again.frames.size() == file.frames.size() && again.tables.size() == file.tables.size());
    (void)gif::changedPixels(gif::readGif(original), again);
    gif::processGif(again, colour::Rule{colour::Operation::Invert});
    check(again.bytes == original);
    return 0;
}
