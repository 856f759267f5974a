// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/appearance/Hls.h"

#include <algorithm>

namespace platform {

namespace {

// Integer division rounded to nearest for a non-negative numerator and positive divisor.
constexpr int divRound(int num, int den)
{
    // Rounds half up, e.g. divRound(7, 2) = (7 + 1) / 2 = 4.
    return (num + den / 2) / den;
}

// One component on the 0..hlsMax scale from the two magic values and a hue.
int hueToComponent(int n1, int n2, int hue)
{
    // Callers pass hue ± 80, so hue lies in -80..320 and one wrap brings it back into 0..240, e.g.
    // 240 + 80 = 320 becomes 80.
    if (hue < 0)
        hue += hlsMax;
    if (hue > hlsMax)
        hue -= hlsMax;
    // The first sixth (hue below 40) ramps from n1 towards n2, rounded by adding half of 40: n1 0,
    // n2 240, hue 20 gives (4800 + 20) / 40 = 120.
    if (hue < hlsMax / 6)
        return n1 + ((n2 - n1) * hue + hlsMax / 12) / (hlsMax / 6);
    if (hue < hlsMax / 2)
        return n2;
    // Hue 120..159 mirrors the ramp back down towards n1.
    if (hue < hlsMax * 2 / 3)
        return n1 + ((n2 - n1) * (hlsMax * 2 / 3 - hue) + hlsMax / 12) / (hlsMax / 6);
    return n1;
}

std::uint8_t toByte(int v)
{
    return static_cast<std::uint8_t>(std::clamp(v, 0, rgbMax));
}

// hlsMax-scale component to 0..255, rounded; negatives (possible for dark
// out-of-range luminances) round towards zero and are then clamped.
int toRgbScale(int v)
{
    // E.g. 120 gives (30600 + 120) / 240 = 128; -10 gives -11, which toByte then clamps to 0.
    return v >= 0 ? divRound(v * rgbMax, hlsMax) : -divRound(-v * rgbMax, hlsMax);
}

} // namespace

Hls rgbToHls(graphics::TColor c)
{
    const int r = graphics::redOf(c);
    const int g = graphics::greenOf(c);
    const int b = graphics::blueOf(c);
    const int cMax = std::max({r, g, b});
    const int cMin = std::min({r, g, b});
    const int sum = cMax + cMin;
    const int delta = cMax - cMin;

    Hls out;
    // (max + min) scaled from 0..510 to 0..240, so white gives 240 and black 0.
    out.luminance = divRound(sum * hlsMax, 2 * rgbMax);
    if (delta == 0)
        return out; // grey: hue 160, saturation 0

    // Both divisors are non-zero here: delta > 0 means cMax > 0 and cMin < 255.
    if (out.luminance <= hlsMax / 2)
        out.saturation = divRound(delta * hlsMax, sum);
    else
        out.saturation = divRound(delta * hlsMax, 2 * rgbMax - sum);

    // Each component's distance below the maximum, on a 40-step sixth. Pure red (255, 0, 0) gives
    // gDelta = bDelta = 40 and hue 0.
    const int rDelta = divRound((cMax - r) * (hlsMax / 6), delta);
    const int gDelta = divRound((cMax - g) * (hlsMax / 6), delta);
    const int bDelta = divRound((cMax - b) * (hlsMax / 6), delta);
    if (r == cMax)
        out.hue = bDelta - gDelta;
    else if (g == cMax)
        out.hue = hlsMax / 3 + rDelta - bDelta;
    else
        out.hue = hlsMax * 2 / 3 + gDelta - rDelta;
    // Red maximum with blue above green goes negative, e.g. (255, 0, 255) gives -40, wrapped to
    // 200.
    if (out.hue < 0)
        out.hue += hlsMax;
    if (out.hue > hlsMax)
        out.hue -= hlsMax;
    return out;
}

graphics::TColor hlsToRgb(const Hls& hls)
{
    const int lum = hls.luminance;
    const int sat = hls.saturation;
    // With no saturation the hue is ignored and the grey comes from luminance alone.
    if (sat == 0) {
        const std::uint8_t grey = toByte(toRgbScale(lum));
        return graphics::rgb(grey, grey, grey);
    }
    // E.g. lum 120, sat 240: (120 * 480 + 120) / 240 = 240, so magic1 = 0.
    const int magic2 = lum <= hlsMax / 2 ? (lum * (hlsMax + sat) + hlsMax / 2) / hlsMax
                                         : lum + sat - (lum * sat + hlsMax / 2) / hlsMax;
    const int magic1 = 2 * lum - magic2;
    const int r = hueToComponent(magic1, magic2, hls.hue + hlsMax / 3);
    const int g = hueToComponent(magic1, magic2, hls.hue);
    const int b = hueToComponent(magic1, magic2, hls.hue - hlsMax / 3);
    return graphics::rgb(toByte(toRgbScale(r)), toByte(toRgbScale(g)), toByte(toRgbScale(b)));
}

} // namespace platform
