// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The image control: an area of its own size that draws its picture at the
// picture's own size from the top-left corner, with no stretching; the rest of
// the area lets the background behind it show. GUI thread only.

#include "platform/picture/Picture.h"

#include <QWidget>

namespace mirel {

class ImageControl : public QWidget {
    Q_OBJECT
  public:
    explicit ImageControl(QWidget* parent = nullptr);

    const platform::Picture& picture() const { return picture_; }
    // The picture becomes a copy of the bitmap (or takes it over).
    void setPicture(const graphics::Bitmap& bitmap);
    void setPicture(graphics::Bitmap&& bitmap);

    // The image area.
    void setArea(int width, int height);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    platform::Picture picture_;
};

} // namespace mirel
