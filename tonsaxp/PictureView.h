// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The picture control (Image1): holds the shown bitmap, sizes itself to it and
// draws it unscaled at its top-left corner, so a mouse position in it is a
// pixel position in the bitmap. Mouse buttons are numbered left 0, right 1,
// middle 2; other buttons are not reported. Qt grabs the mouse for the widget
// a button went down on, so moves and releases arrive here until all buttons
// are up, also outside the picture. GUI thread only.

#include "engine/graphics/Bitmap.h"

#include <QImage>
#include <QWidget>

namespace tonsaxp {

class PictureView : public QWidget {
    Q_OBJECT
  public:
    explicit PictureView(QWidget* parent = nullptr);

    const graphics::Bitmap& bitmap() const { return bitmap_; }

    // Replaces the picture and takes its size.
    void setBitmap(graphics::Bitmap bitmap);

    // Changes the picture's pixels in place through f, then shows them at once.
    template <typename F> void changePixels(F&& f)
    {
        try {
            f(bitmap_);
        } catch (...) {
            // The shown image may share memory the failed change let go of.
            shown_ = shownImage(bitmap_);
            update();
            throw;
        }
        pictureChanged();
    }

    // The explicit colour of pixel (x, y); 0xFFFFFFFF outside the picture.
    graphics::TColor pixel(int x, int y) const { return bitmap_.pixel(x, y); }

    QSize sizeHint() const override;

  signals:
    void mouseDown(int button, int x, int y);
    void mouseMove(int x, int y);
    void mouseUp(int button, int x, int y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void pictureChanged();
    static QImage shownImage(const graphics::Bitmap& bitmap);

    graphics::Bitmap bitmap_;
    QImage shown_; // the bitmap's colours as Qt draws them; may share its memory
};

} // namespace tonsaxp
