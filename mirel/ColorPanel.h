#pragma once
// A colour slot: a small sunken panel filled with its colour that reports a
// click while enabled. GUI thread only.

#include "platform/graphics/Color.h"

#include <QFrame>

namespace mirel {

class ColorPanel : public QFrame {
    Q_OBJECT
  public:
    explicit ColorPanel(graphics::TColor color, QWidget* parent = nullptr);

    graphics::TColor color() const { return color_; }
    void setColor(graphics::TColor color);

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    graphics::TColor color_;
};

} // namespace mirel
