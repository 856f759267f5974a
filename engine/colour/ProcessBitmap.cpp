#include "engine/colour/ProcessBitmap.h"

#include "engine/colour/ProcessBitmapPaths.h"
#include "engine/colour/ProcessRow.h"

#include <cstddef>
#include <vector>

namespace colour {

namespace {

// The palette's entries as one 24-bit row, through the rule, and back.
void processPalette(graphics::Bitmap& bitmap, ProcessMode mode, std::uint32_t color1, std::uint32_t color2,
                    int tolerance)
{
    std::vector<graphics::PaletteEntry> palette = bitmap.palette();
    std::vector<std::uint8_t> row;
    row.reserve(3 * palette.size());
    for (const graphics::PaletteEntry& e : palette)
        row.insert(row.end(), {e.blue, e.green, e.red});
    ProcessRowWithin(row.data(), static_cast<std::int32_t>(palette.size()), mode, color1, color2, tolerance);
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = {row[3 * i], row[3 * i + 1], row[3 * i + 2]};
    bitmap.setPalette(std::move(palette));
}

} // namespace

void processBitmap(graphics::Bitmap& bitmap, ProcessMode mode, std::uint32_t color1, std::uint32_t color2)
{
    processBitmapWith(bitmap, mode, color1, color2, ProcessSettings{});
}

void processBitmapWith(graphics::Bitmap& bitmap, ProcessMode mode, std::uint32_t color1, std::uint32_t color2,
                       const ProcessSettings& settings)
{
    if (settings.paletteOnly) {
        if (bitmap.bitsPerPixel() > 8)
            throw ERefused({graphics::ErrorCode::NoPalette, {}});
        processPalette(bitmap, mode, color1, color2, settings.tolerance);
        return;
    }
    if (bitmap.empty())
        return;
    const int tolerance = settings.tolerance;
    if (bitmap.pixelFormat() == graphics::PixelFormat::Bit24) {
        paths::inPlace24Within(bitmap, mode, color1, color2, tolerance);
        return;
    }
    if (bitmap.bitsPerPixel() <= 8) {
        paths::indexedWithin(bitmap, mode, color1, color2, tolerance);
        return;
    }
    if (paths::takesNativeDepth(bitmap)) {
        paths::nativeDepthWithin(bitmap, mode, color1, color2, tolerance);
        return;
    }
    // Other layouts: drawing converts them to and from 24 bits about as fast
    // as any shortcut would.
    paths::throughWorkingCopyWithin(bitmap, mode, color1, color2, tolerance);
}

} // namespace colour
