// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/colour/ProcessBitmap.h"

#include "engine/colour/BitmapPaths.h"
#include "engine/colour/Refused.h"
#include "engine/colour/RowRule.h"

#include <cstddef>
#include <vector>

namespace colour {

namespace {

// The palette's entries as one 24-bit row, through the rule, and back.
// Whether an entry changed.
bool processPalette(graphics::Bitmap& bitmap, const RowRule& rule)
{
    std::vector<graphics::PaletteEntry> palette = bitmap.palette();
    std::vector<std::uint8_t> row;
    row.reserve(3 * palette.size());
    for (const graphics::PaletteEntry& e : palette)
        row.insert(row.end(), {e.blue, e.green, e.red});
    rule.apply(row.data(), palette.size());
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = {row[3 * i], row[3 * i + 1], row[3 * i + 2]};
    const bool changed = palette != bitmap.palette();
    bitmap.setPalette(std::move(palette));
    return changed;
}

} // namespace

BitmapPass processBitmapPass(graphics::Bitmap& bitmap, const Rule& rule, const BitmapOptions& options)
{
    const RowRule rowRule(rule); // refuses colours a bitmap cannot hold before anything changes
    if (options.paletteOnly) {
        if (bitmap.bitsPerPixel() > 8)
            throw ERefused({graphics::ErrorCode::NoPalette, {}});
        return {true, processPalette(bitmap, rowRule)};
    }
    if (bitmap.empty())
        return {true, false};
    const paths::StopRequest& stop = options.stopRequested;
    if (paths::takesRowsInPlace(bitmap))
        return paths::rowsInPlace(bitmap, rule, stop);
    if (bitmap.bitsPerPixel() <= 8)
        return paths::indexed(bitmap, rowRule, stop);
    if (paths::takesNativeDepth(bitmap))
        return paths::nativeDepth(bitmap, rule, stop);
    // Other layouts: drawing converts them to and from 24 bits about as fast
    // as any shortcut would.
    return paths::throughWorkingCopy(bitmap, rowRule, stop);
}

} // namespace colour
