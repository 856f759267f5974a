/*
 * Recolours a bitmap in place by choosing one path from its layout: 24-bit pixels, indexed formats
 * of 8 bits or less, large 16-bit pictures through a word table, accepted 32-bit rows, or else a
 * working copy; an empty bitmap is left untouched.
 */
#include "tonsaxp/core/ProcessBitmap.h"

#include "tonsaxp/core/ProcessBitmapPaths.h"

namespace tonsaxp {

namespace {

// Below this many pixels a 65536-entry table costs more than it saves.
constexpr long long kWordTableMinPixels = 65536;

} // namespace

void processBitmap(graphics::Bitmap& bitmap, ProcessMode mode, std::uint32_t color1, std::uint32_t color2)
{
    if (bitmap.empty())
        return;
    if (bitmap.pixelFormat() == graphics::PixelFormat::Bit24) {
        paths::inPlace24(bitmap, mode, color1, color2);
        return;
    }
    if (bitmap.bitsPerPixel() <= 8) {
        paths::indexed(bitmap, mode, color1, color2);
        return;
    }
    const long long pixels = static_cast<long long>(bitmap.width()) * bitmap.height();
    // A 256 by 256 picture (65536 pixels) takes the word table; a 255 by 256 one falls through to
    // the later paths.
    if (bitmap.bitsPerPixel() == 16 && pixels >= kWordTableMinPixels)
        paths::words16(bitmap, mode, color1, color2);
    else if (paths::accepts32(bitmap))
        paths::rows32(bitmap, mode, color1, color2);
    else
        paths::throughWorkingCopy(bitmap, mode, color1, color2);
}

} // namespace tonsaxp
