#include "engine/colour/ProcessBitmap.h"

#include "engine/colour/ProcessBitmapPaths.h"

namespace colour {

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
    // Other layouts: drawing converts them to and from 24 bits about as fast
    // as any shortcut would.
    paths::throughWorkingCopy(bitmap, mode, color1, color2);
}

} // namespace colour
