// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The vertical two-tone gradient painted behind the tool bar, the picture
// backdrop and the fading dialogs. GUI thread.

#include "engine/graphics/Color.h"

#include <QRect>

class QPainter;

namespace platform {

// The two colours a gradient of base runs between, resolved now.
struct GradientTones {
    graphics::TColor top;
    graphics::TColor bottom;
};
GradientTones gradientTones(graphics::TColor base);

// Fills exactly rect (QRect(left, top, width, height)) with the gradient of base:
// its highlight tone at the top edge down to its shadow tone at the bottom edge.
// A system colour is resolved now, on every paint.
void PaintGradientFrame(QPainter& painter, const QRect& rect, graphics::TColor base);

} // namespace platform
