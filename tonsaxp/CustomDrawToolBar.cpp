// SPDX-License-Identifier: GPL-2.0-or-later
#include "tonsaxp/CustomDrawToolBar.h"

#include "engine/graphics/Color.h"
#include "platform/qt/SystemColors.h"

#include <QPainter>

namespace tonsaxp {

namespace {
constexpr int kBorderWidth = 1;
}

CustomDrawToolBar::CustomDrawToolBar(QWidget* parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setContentsMargins(kBorderWidth, kBorderWidth, kBorderWidth, kBorderWidth);
}

QRect CustomDrawToolBar::clientRect() const
{
    return rect().adjusted(kBorderWidth, kBorderWidth, -kBorderWidth, -kBorderWidth);
}

void CustomDrawToolBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The border is the bar's own colour, button face.
    painter.fillRect(rect(), platform::toQColor(graphics::clBtnFace));
    bool defaultDraw = true;
    if (customDraw_)
        customDraw_(painter, clientRect(), defaultDraw);
    // The buttons are child widgets and paint themselves over this background,
    // which is what a default draw of true asks for.
}

void CustomDrawToolBar::resizeEvent(QResizeEvent* event)
{
    QToolBar::resizeEvent(event);
    if (onResize_)
        onResize_();
}

} // namespace tonsaxp
