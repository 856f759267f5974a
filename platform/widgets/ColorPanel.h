// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A colour slot's panel: filled with its colour inside a lowered bevel; a
// click, or Space or Enter while it has the keyboard focus, asks its owner to
// choose a new colour. The panel is the slot's store. A button to the keyboard
// and to screen readers (it can be pressed), though it draws as a panel.

#include "engine/graphics/Color.h"

#include <QAbstractButton>

namespace platform {

class ColorPanel : public QAbstractButton {
    Q_OBJECT
  public:
    explicit ColorPanel(graphics::TColor color, QWidget* parent = nullptr);

    graphics::TColor color() const { return color_; }
    void setColor(graphics::TColor color);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    graphics::TColor color_;
};

} // namespace platform
