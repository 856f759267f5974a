// SPDX-License-Identifier: GPL-2.0-or-later
#include "mirel/ImageControl.h"

#include "mirel/RegionImage.h"

#include <QPaintEvent>
#include <QPainter>

namespace mirel {

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {}

void ImageControl::setPicture(const graphics::Bitmap& bitmap)
{
    picture_.assign(bitmap);
    update();
}

void ImageControl::setPicture(graphics::Bitmap&& bitmap)
{
    picture_.assign(std::move(bitmap));
    update();
}

void ImageControl::setArea(int width, int height)
{
    setFixedSize(width, height);
}

void ImageControl::paintEvent(QPaintEvent* event)
{
    if (picture_.kind() != platform::Picture::Kind::Bitmap)
        return;
    // Only the exposed part is converted; the rest of a large picture is not touched.
    const QRect exposed = event->rect();
    const QImage part = regionImage(picture_.bitmap(), exposed);
    if (part.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(exposed.topLeft(), part);
}

} // namespace mirel
