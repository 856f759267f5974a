// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/appearance/Gradient.h"

#include "platform/appearance/Tones.h"
#include "platform/qt/SystemColors.h"

#include <QColor>
#include <QPainter>

namespace platform {

namespace {

// Component of row `offset` of `height` rows, interpolated in 16-bit steps
// (component * 256) the way the system's gradient fill widens its vertices.
int rowComponent(int top, int bottom, long long offset, long long height)
{
    const long long from = top * 256LL;
    const long long to = bottom * 256LL;
    return static_cast<int>((from + (to - from) * offset / height) >> 8);
}

} // namespace

GradientTones gradientTones(graphics::TColor base)
{
    return {resolveColor(highlightTone(base)), resolveColor(shadowTone(base))};
}

void PaintGradientFrame(QPainter& painter, const QRect& rect, graphics::TColor base)
{
    const QRect area = rect; // taken by value: callers' rectangles stay untouched
    if (area.isEmpty())
        return;
    // Tones are recomputed on every paint so a changed colour scheme shows at once.
    const auto [top, bottom] = gradientTones(base);
    const long long height = area.height();
    for (int row = 0; row < area.height(); ++row) {
        const QColor colour(rowComponent(graphics::redOf(top), graphics::redOf(bottom), row, height),
                            rowComponent(graphics::greenOf(top), graphics::greenOf(bottom), row, height),
                            rowComponent(graphics::blueOf(top), graphics::blueOf(bottom), row, height));
        // fillRect with a colour leaves the painter's pen and brush as they were.
        painter.fillRect(QRect(area.left(), area.top() + row, area.width(), 1), colour);
    }
}

} // namespace platform
