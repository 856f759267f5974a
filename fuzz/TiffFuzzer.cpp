// SPDX-License-Identifier: GPL-2.0-or-later
// Feeds arbitrary bytes to the TIFF reader. Whatever it accepts and inverts
// must write back to a file the reader takes again with the same pictures,
// and inverting that again must give every decoded block back.

#include "engine/colour/Refused.h"
#include "engine/graphics/Errors.h"
#include "engine/graphics/PixelMemory.h"
#include "engine/tiff/TiffCodec.h"
#include "engine/tiff/TiffImage.h"
#include "engine/tiff/TiffProcess.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Every block of every picture, decoded.
std::vector<std::vector<std::uint8_t>> decoded(const tiffile::TiffImage& image)
{
    std::vector<std::vector<std::uint8_t>> blocks;
    for (const tiffile::TiffPage& page : image.pages) {
        tiffile::BlockDecoder decoder(image.file, page);
        for (std::size_t i = 0; i < page.blocks.size(); ++i) {
            blocks.emplace_back(page.blockDecodedBytes(i));
            decoder.decode(i, blocks.back());
        }
    }
    return blocks;
}

std::vector<std::uint8_t> inverted(tiffile::TiffImage image)
{
    const tiffile::TiffImage before = image;
    tiffile::processTiff(image, colour::Rule{colour::Operation::Invert}, false);
    (void)tiffile::changedPalettePixels(before, image);
    return tiffile::EncodedTiff(image).bytes();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Small pictures only: the fuzzer looks for faults, not for large memory.
    graphics::setPixelMemoryBudget(std::size_t(64) << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tiffile::TiffImage image;
    std::vector<std::vector<std::uint8_t>> before;
    std::vector<std::uint8_t> once;
    try {
        image = tiffile::readTiff(std::vector<std::uint8_t>(data, data + size));
        before = decoded(image);
        once = inverted(image);
    } catch (const graphics::GraphicsError&) {
        return 0;
    } catch (const colour::ERefused&) {
        return 0;
    }
    const tiffile::TiffImage again = tiffile::readTiff(once);
    check(again.pages.size() == image.pages.size());
    const tiffile::TiffImage twice = tiffile::readTiff(inverted(again));
    check(decoded(twice) == before);
    return 0;
}
