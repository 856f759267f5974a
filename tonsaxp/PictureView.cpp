// SPDX-License-Identifier: GPL-2.0-or-later
#include "tonsaxp/PictureView.h"

#include "platform/qt/BitmapImage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace tonsaxp {

namespace {

int buttonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 0;
    case Qt::RightButton:
        return 1;
    case Qt::MiddleButton:
        return 2;
    default:
        return -1;
    }
}

QPoint pixelPosition(const QMouseEvent& event)
{
    const QPointF p = event.position();
    return {qFloor(p.x()), qFloor(p.y())};
}

} // namespace

PictureView::PictureView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoMousePropagation);
}

void PictureView::setBitmap(graphics::Bitmap bitmap)
{
    bitmap_.swap(bitmap);
    pictureChanged();
}

// The bitmap as Qt draws it. The 24-bit and plain 32-bit layouts are the byte
// orders of Qt's BGR888 and RGB32 images, so those are shown straight from the
// bitmap's memory and only the painted part is ever converted; other layouts
// are converted once.
QImage PictureView::shownImage(const graphics::Bitmap& bitmap)
{
    if (bitmap.empty())
        return {};
    const auto stride = qsizetype(bitmap.stride());
    if (bitmap.bitsPerPixel() == 24)
        return QImage(bitmap.data(), bitmap.width(), bitmap.height(), stride, QImage::Format_BGR888);
    if (bitmap.bitsPerPixel() == 32 && bitmap.masks() == graphics::kMasks888)
        return QImage(bitmap.data(), bitmap.width(), bitmap.height(), stride, QImage::Format_RGB32);
    return platform::toQImage(bitmap);
}

void PictureView::pictureChanged()
{
    shown_ = shownImage(bitmap_);
    resize(bitmap_.width(), bitmap_.height());
    repaint();
}

QSize PictureView::sizeHint() const
{
    return {bitmap_.width(), bitmap_.height()};
}

void PictureView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), shown_, event->rect());
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    const int button = buttonNumber(event->button());
    if (button >= 0) {
        const QPoint p = pixelPosition(*event);
        emit mouseDown(button, p.x(), p.y());
    }
}

void PictureView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = pixelPosition(*event);
    emit mouseMove(p.x(), p.y());
}

void PictureView::mouseReleaseEvent(QMouseEvent* event)
{
    const int button = buttonNumber(event->button());
    if (button >= 0) {
        const QPoint p = pixelPosition(*event);
        emit mouseUp(button, p.x(), p.y());
    }
}

} // namespace tonsaxp
