// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/widgets/ColorPanel.h"

#include "platform/qt/SystemColors.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

namespace platform {

namespace {

constexpr int kBevel = 1; // the lowered bevel's width

} // namespace

ColorPanel::ColorPanel(graphics::TColor color, QWidget* parent) : QAbstractButton(parent), color_(color)
{
    setFocusPolicy(Qt::StrongFocus);
}

void ColorPanel::setColor(graphics::TColor color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
}

QSize ColorPanel::sizeHint() const
{
    return {33, 25};
}

void ColorPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect inside = rect().adjusted(kBevel, kBevel, -kBevel, -kBevel);
    if (color_ == graphics::clNone) {
        // The invalid colour a pick outside the picture yields: no colour at
        // all, shown as a crossed-out white field.
        painter.fillRect(inside, Qt::white);
        painter.setPen(Qt::red);
        painter.drawLine(inside.topLeft(), inside.bottomRight());
    } else {
        painter.fillRect(inside, toQColor(color_));
    }
    qDrawShadePanel(&painter, rect(), palette(), true, kBevel);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = inside.adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void ColorPanel::keyPressEvent(QKeyEvent* event)
{
    // Space is the button's own key; Enter opens the colour dialog too.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace platform
