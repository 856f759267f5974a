// SPDX-License-Identifier: GPL-2.0-or-later
#include "tonsaxp/PaintBox.h"

#include <QPainter>

namespace tonsaxp {

PaintBox::PaintBox(QWidget* parent) : QWidget(parent)
{
    // Every pixel is painted by the handler; nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (onPaint_)
        onPaint_(painter);
}

} // namespace tonsaxp
