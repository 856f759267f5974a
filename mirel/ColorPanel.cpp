/*
 * Shows a colour as a sunken panel's background and emits clicked when a left-button release lands
 * inside the panel. setColor stores the colour and repaints by replacing the palette.
 */
#include "mirel/ColorPanel.h"

#include "platform/qt/SystemColors.h"

#include <QMouseEvent>

namespace mirel {

ColorPanel::ColorPanel(graphics::TColor color, QWidget* parent) : QFrame(parent), color_(color)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAutoFillBackground(true);
    setColor(color);
}

void ColorPanel::setColor(graphics::TColor color)
{
    color_ = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, platform::toQColor(color));
    // The disabled group is set too, so a disabled panel still shows its colour rather than a
    // greyed background.
    p.setColor(QPalette::Disabled, QPalette::Window, platform::toQColor(color));
    setPalette(p);
}

void ColorPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}

} // namespace mirel
