// Feeds arbitrary bytes to the PNG reader. Whatever it accepts must write back
// to a file the reader takes again with the same layout and pixels, and
// inverting twice must give the pixels back.

#include "engine/colour/Rule.h"
#include "engine/graphics/Errors.h"
#include "engine/png/PngImage.h"
#include "engine/png/PngProcess.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool samePixels(const png::PngImage& a, const png::PngImage& b)
{
    return a.layout.width == b.layout.width && a.layout.height == b.layout.height &&
           a.layout.bitDepth == b.layout.bitDepth && a.layout.colourType == b.layout.colourType &&
           a.layout.interlaced == b.layout.interlaced && a.pixels == b.pixels && a.palette == b.palette;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    png::PngImage image;
    try {
        image = png::decodePng(std::vector<std::uint8_t>(data, data + size));
    } catch (const graphics::GraphicsError&) {
        return 0;
    }
    const png::PngImage again = png::decodePng(png::EncodedPng(image).bytes());
    check(samePixels(image, again));

    const bool paletteOnly = image.layout.colourType == png::ColourType::Palette;
    png::PngImage inverted = image;
    png::processPng(inverted, {colour::Operation::Invert}, paletteOnly);
    png::processPng(inverted, {colour::Operation::Invert}, paletteOnly);
    check(samePixels(image, inverted));
    return 0;
}
