#include "mirel/ImageControl.h"

#include "platform/qt/BitmapImage.h"

#include <QPainter>

namespace mirel {

ImageControl::ImageControl(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ImageControl::setPicture(const graphics::Bitmap& bitmap)
{
    picture_.assign(bitmap);
    shown_ = platform::toQImage(bitmap);
    update();
}

void ImageControl::setArea(int width, int height)
{
    setFixedSize(width, height);
}

void ImageControl::paintEvent(QPaintEvent*)
{
    if (shown_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, shown_);
}

} // namespace mirel
