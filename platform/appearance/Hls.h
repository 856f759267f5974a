// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// RGB <-> hue, luminance, saturation on the 0..240 scale of the Windows shell's
// colour functions, which the highlight and shadow tones are defined against.
// Plain C++; no Qt.

#include "engine/graphics/Color.h"

namespace platform {

inline constexpr int hlsMax = 240; // scale of hue, luminance and saturation
inline constexpr int rgbMax = 255;
inline constexpr int greyHue = hlsMax * 2 / 3; // the hue a grey reports

struct Hls {
    int hue = greyHue;
    int luminance = 0;
    int saturation = 0;
    bool operator==(const Hls&) const = default;
};

// c must be explicit (0x00BBGGRR); each result is rounded to the nearest integer.
Hls rgbToHls(graphics::TColor c);

// Any luminance is accepted: components beyond 0..255 are clamped, so a
// luminance above 240 gives white and one below 0 black.
graphics::TColor hlsToRgb(const Hls& hls);

} // namespace platform
