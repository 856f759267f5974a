// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/appearance/Tones.h"

#include "platform/appearance/Hls.h"
#include "platform/qt/SystemColors.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int saturatedAbove = 220;

graphics::TColor withLuminanceChange(const Hls& hls, int change)
{
    // Upwards the conversion caps at white; downwards a very dark base would
    // go below 0, which we hold at black's luminance.
    Hls adjusted = hls;
    adjusted.luminance = std::max(0, hls.luminance + change);
    return hlsToRgb(adjusted);
}

} // namespace

graphics::TColor highlightTone(graphics::TColor base, int amount)
{
    if (base == graphics::clBtnFace)
        return graphics::clBtnHighlight;
    const Hls hls = rgbToHls(resolveColor(base));
    return withLuminanceChange(hls, hls.saturation > saturatedAbove ? -amount : amount);
}

graphics::TColor shadowTone(graphics::TColor base, int amount)
{
    if (base == graphics::clBtnFace)
        return graphics::clBtnShadow;
    return withLuminanceChange(rgbToHls(resolveColor(base)), amount);
}

} // namespace platform
