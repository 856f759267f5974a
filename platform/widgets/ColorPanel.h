// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A colour slot's panel: filled with its colour inside a lowered bevel; a
// click asks its owner to choose a new colour. The panel is the slot's store.

#include "engine/graphics/Color.h"

#include <QFrame>

namespace platform {

class ColorPanel : public QFrame {
    Q_OBJECT
  public:
    explicit ColorPanel(graphics::TColor color, QWidget* parent = nullptr);

    graphics::TColor color() const { return color_; }
    void setColor(graphics::TColor color);

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    graphics::TColor color_;
};

} // namespace platform
