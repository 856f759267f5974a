// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Base of TonsaXP's modal dialogs (the about box and the batch result window):
// a gradient background of the window's colour, and whole-window opacity that
// rises from 0 to 255 in 10 ms ticks once shown and falls to 0 before the
// window is hidden. GUI thread.
//
// How a derived dialog uses it:
//   - build its controls in its constructor, then call its own FormCreate, whose
//     last step is `FadeInEnabled = true;`;
//   - show it with exec(); closing (accept, reject, the close box) fades it out
//     before it disappears.
// The dialog starts with AlphaBlend on and AlphaBlendValue 0, so it comes up
// invisible; after the fade-in it is an ordinary opaque window.

#include "engine/graphics/Color.h"

#include <QDialog>

class QTimer;

namespace platform {

class FadingDialog : public QDialog {
    Q_OBJECT

  public:
    static constexpr int fadeInterval = 10; // ms between fade-in ticks and fade-out steps
    static constexpr int fadeInStep = 10;
    static constexpr int fadeOutStep = 20;
    static constexpr int opaque = 255;

    explicit FadingDialog(QWidget* owner);

    // True: drawn with opacity AlphaBlendValue/255; false: fully opaque.
    bool AlphaBlend() const { return alphaBlend; }
    void setAlphaBlend(bool on);
    // 0 invisible .. 255 opaque. Kept here exactly, since the window's own
    // opacity reads back rounded.
    int AlphaBlendValue() const { return alphaBlendValue; }
    void setAlphaBlendValue(int value);

    // Base colour of the background gradient; clBtnFace unless changed.
    graphics::TColor Color() const { return color; }
    void setColor(graphics::TColor c);

    bool isFadeInEnabled() const { return FadeInEnabled; }

    // Drives the fade-in; off until the dialog is shown.
    QTimer* const Timer1;

    // Runs the fade-out (FormHide) while the window is still on screen, then hides it.
    void setVisible(bool visible) override;

  protected:
    // A fade-in step is taken only while this is true; the derived dialog sets
    // it as the last step of its creation, the fade-out clears it.
    bool FadeInEnabled = false;

    void FormPaint();
    void FormShow();
    void Timer1Timer();
    void FormHide();

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void applyOpacity();

    bool alphaBlend = true;
    int alphaBlendValue = 0;
    graphics::TColor color = graphics::clBtnFace;
};

} // namespace platform
