#pragma once
// The colour operations on every picture of a TIFF file. Colour samples
// change; extra samples (alpha) never do. Min-is-white pictures are taken as
// they look (a stored v shows as max - v). Palette pictures change their
// colour map, never an index, which is exact for every operation. Inverting
// LZW, PackBits or uncompressed data changes the data's bytes in place,
// without decoding it; everything else is decoded block by block, changed,
// and encoded again with the block's own compression.

#include "engine/tiff/TiffImage.h"

#include <cstddef>
#include <cstdint>

namespace tiffile {

// What every colour goes through.
class ChannelOperation {
  public:
    virtual ~ChannelOperation() = default;
    // `count` channels (3: red, green, blue; 1: grey) of `depth` bits, changed
    // in place. May throw colour::ERefused.
    virtual void apply(unsigned* channels, int count, int depth) const = 0;
    // Rows of 8-bit red, green, blue.
    virtual void applyRgb8(std::uint8_t* row, std::size_t pixels) const;
    // True when every channel v of a picture with `count` channels becomes max - v.
    virtual bool invertsEveryChannel(int count) const = 0;
    // True when no colour of `count` channels changes (grayscale on grey).
    virtual bool keepsEveryColour(int count) const = 0;
};

struct ProcessOptions {
    bool paletteOnly = false;  // refused for pictures without a colour map
    bool countChanges = false; // also for palette pictures (decodes them)
};

struct ProcessResult {
    std::uint64_t changedPixels = 0; // counted where countChanges, or where it comes free
    bool changed = false;            // any byte of the file will change
};

// Throws colour::ERefused for an operation a picture cannot take exactly
// (nothing of the file then changed in a way that will be written),
// graphics::EInvalidGraphic for damaged image data, graphics::EPixelBudget for
// a picture to decode above the pixel memory budget.
ProcessResult processTiff(TiffImage& image, const ChannelOperation& operation, const ProcessOptions& options);

} // namespace tiffile
