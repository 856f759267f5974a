// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Whether a text colour can be read on a background: the contrast ratio of two
// colours by their relative luminance (sRGB), 1:1 for equal colours up to 21:1
// for black on white. Plain arithmetic, any thread.

#include <QColor>

#include <initializer_list>

namespace platform {

// The smallest ratio at which normal-sized text counts as readable.
inline constexpr double readableContrast = 4.5;
// The smallest ratio at which a shape (a shadow, an outline) stands out.
inline constexpr double visibleContrast = 3.0;

// (lighter + 0.05) / (darker + 0.05) of the two colours' relative luminance.
double contrastRatio(const QColor& a, const QColor& b);

// specified when it is readable on every one of backgrounds, else fallback: a
// colour scheme's own text colour, made to be read on its own surfaces.
QColor readableTextColour(const QColor& specified, std::initializer_list<QColor> backgrounds,
                          const QColor& fallback);

// The same choice for a shape, at visibleContrast.
QColor visibleShapeColour(const QColor& specified, std::initializer_list<QColor> backgrounds,
                          const QColor& fallback);

} // namespace platform
