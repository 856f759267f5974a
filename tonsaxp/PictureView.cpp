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
    case Qt::LeftButton: return 0;
    case Qt::RightButton: return 1;
    case Qt::MiddleButton: return 2;
    default: return -1;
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

void PictureView::pictureChanged()
{
    shown_ = platform::toQImage(bitmap_);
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
