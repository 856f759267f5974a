// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A surface that its owner paints (PaintBox1): each paint calls the owner's
// handler with a painter over the whole box. Children (the picture) lie above it.

#include <QWidget>

#include <functional>

namespace tonsaxp {

class PaintBox : public QWidget {
    Q_OBJECT
  public:
    using PaintHandler = std::function<void(QPainter&)>;

    explicit PaintBox(QWidget* parent = nullptr);
    void setOnPaint(PaintHandler handler) { onPaint_ = std::move(handler); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    PaintHandler onPaint_;
};

} // namespace tonsaxp
