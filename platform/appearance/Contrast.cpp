// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/appearance/Contrast.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// One sRGB component (0..1) made linear.
double linear(double component)
{
    // Values up to 0.04045 lie on the straight segment; above it the curve applies, so 0.5 becomes
    // ((0.555 / 1.055)^2.4) ≈ 0.214.
    return component <= 0.04045 ? component / 12.92 : std::pow((component + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    // The weights add up to 1, so white has luminance 1 and black 0.
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

QColor standingOut(const QColor& specified, std::initializer_list<QColor> backgrounds, const QColor& fallback,
                   double minimum)
{
    // all_of over an empty list is true, so with no backgrounds the specified colour is kept.
    const bool standsOut = std::all_of(backgrounds.begin(), backgrounds.end(), [&](const QColor& background) {
        return contrastRatio(specified, background) >= minimum;
    });
    return standsOut ? specified : fallback;
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Symmetric in its arguments. White on black gives (1 + 0.05) / (0 + 0.05) = 21; equal colours
    // give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableTextColour(const QColor& specified, std::initializer_list<QColor> backgrounds,
                          const QColor& fallback)
{
    return standingOut(specified, backgrounds, fallback, readableContrast);
}

QColor visibleShapeColour(const QColor& specified, std::initializer_list<QColor> backgrounds,
                          const QColor& fallback)
{
    return standingOut(specified, backgrounds, fallback, visibleContrast);
}

} // namespace platform
