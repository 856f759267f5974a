// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/appearance/FadingDialog.h"

#include "platform/appearance/FadeSteps.h"
#include "platform/appearance/Gradient.h"
#include "platform/qt/FramePlacement.h"
#include "platform/qt/WindowSystem.h"

#include <QKeyEvent>
#include <QPainter>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace platform {

FadingDialog::FadingDialog(QWidget* owner) : QDialog(owner), Timer1(new QTimer(this))
{
    Timer1->setInterval(fadeInterval);
    connect(Timer1, &QTimer::timeout, this, &FadingDialog::Timer1Timer);
    applyOpacity();
    // Both fading dialogs are centred on the main window that owns them,
    // frames counted.
    if (owner != nullptr)
        centreOuterFrameOn(*this, *owner->window());
}

void FadingDialog::setAlphaBlend(bool on)
{
    alphaBlend = on;
    applyOpacity();
}

void FadingDialog::setAlphaBlendValue(int value)
{
    alphaBlendValue = std::clamp(value, 0, opaque);
    applyOpacity();
}

void FadingDialog::setColor(graphics::TColor c)
{
    color = c;
    update();
}

void FadingDialog::applyOpacity()
{
    showWindowOpacity(*this, alphaBlend ? alphaBlendValue / double(opaque) : 1.0);
}

void FadingDialog::FormPaint()
{
    QPainter painter(this);
    PaintGradientFrame(painter, rect(), color);
}

void FadingDialog::FormShow()
{
    Timer1->start();
}

void FadingDialog::Timer1Timer()
{
    if (!FadeInEnabled)
        return;
    const int v = AlphaBlendValue();
    if (v == opaque) {
        Timer1->stop();
        setAlphaBlend(false);
        return;
    }
    setAlphaBlendValue(StepUp(v, opaque, fadeInStep));
}

void FadingDialog::FormHide()
{
    FadeInEnabled = false;
    Timer1->stop();
    setAlphaBlend(true);
    // Deliberately blocks the GUI thread: no tick or input runs mid fade-out.
    // Where the window system shows no opacity (Wayland) nothing visible would
    // change, so the window goes at once instead of lingering unchanged.
    const bool shown = windowOpacityShown();
    while (AlphaBlendValue() > 0) {
        setAlphaBlendValue(StepDown(AlphaBlendValue(), 0, fadeOutStep));
        if (shown) {
            repaint();
            QThread::msleep(fadeInterval);
        }
    }
}

void FadingDialog::setVisible(bool visible)
{
    if (!visible && isVisible())
        FormHide();
    QDialog::setVisible(visible);
}

void FadingDialog::paintEvent(QPaintEvent*)
{
    FormPaint();
}

void FadingDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void FadingDialog::keyPressEvent(QKeyEvent* event)
{
    // These dialogs have no cancel button, so Escape does not close them.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace platform
