// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/widgets/ColorPanel.h"

#include "platform/qt/SystemColors.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

ColorPanel::ColorPanel(graphics::TColor color, QWidget* parent) : QFrame(parent), color_(color)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}

void ColorPanel::setColor(graphics::TColor color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
}

void ColorPanel::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        if (color_ == graphics::clNone) {
            // The invalid colour a pick outside the picture yields: no colour
            // at all, shown as a crossed-out white field.
            painter.fillRect(contentsRect(), Qt::white);
            painter.setPen(Qt::red);
            painter.drawLine(contentsRect().topLeft(), contentsRect().bottomRight());
        } else {
            painter.fillRect(contentsRect(), toQColor(color_));
        }
    }
    QFrame::paintEvent(event);
}

void ColorPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}

} // namespace platform
