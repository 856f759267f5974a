// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A tool bar whose background its owner draws (ToolBar1CustomDraw): the owner
// paints the client rectangle inside the 1-pixel border, then the buttons draw
// themselves over it. GUI thread only.

#include <QToolBar>

#include <functional>

namespace tonsaxp {

class CustomDrawToolBar : public QToolBar {
    Q_OBJECT
  public:
    // (painter, client rectangle, default draw in/out)
    using CustomDraw = std::function<void(QPainter&, const QRect&, bool&)>;

    explicit CustomDrawToolBar(QWidget* parent = nullptr);

    void setCustomDraw(CustomDraw draw) { customDraw_ = std::move(draw); }
    void setOnResize(std::function<void()> onResize) { onResize_ = std::move(onResize); }

    // The rectangle the custom draw gets: inside the border.
    QRect clientRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    CustomDraw customDraw_;
    std::function<void()> onResize_;
};

} // namespace tonsaxp
