// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/qt/CompositorSizes.h"

#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

constexpr Qt::WindowStates kCompositorSized = Qt::WindowMaximized | Qt::WindowFullScreen;

// Lifts the limits Qt copies from the widget to its window; the widget keeps
// them.
void unlimit(QWindow& window)
{
    const QSize none(0, 0);
    const QSize any(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (window.minimumSize() != none)
        window.setMinimumSize(none);
    if (window.maximumSize() != any)
        window.setMaximumSize(any);
}

// Asks for the normal state once the compositor's size has been taken and
// shown (a window that answers a maximised configure with its own size is a
// protocol error), i.e. after the event that brought the state.
void returnToOwnSize(QWidget& window)
{
    QMetaObject::invokeMethod(
        &window,
        [&window] {
            const Qt::WindowStates states = window.windowState();
            if ((states & kCompositorSized) && hasFixedSize(window))
                window.setWindowState(states & ~kCompositorSized);
        },
        Qt::QueuedConnection);
}

} // namespace

bool hasFixedSize(const QWidget& window)
{
    return window.minimumSize() == window.maximumSize();
}

void followCompositorSizes(QWidget& widget, QEvent::Type delivered, bool fromWindowSystem)
{
    if (!widget.isWindow())
        return;
    QWindow* window = widget.windowHandle();
    if (window == nullptr)
        return;
    // Every event may have run code that set the widget's limits again (a
    // layout of fixed size, a message box measuring its text), which Qt copies
    // to the window at once.
    unlimit(*window);
    if (delivered != QEvent::WindowStateChange && delivered != QEvent::Resize)
        return;
    const Qt::WindowStates states = widget.windowState();
    if (states & kCompositorSized) {
        if (hasFixedSize(widget))
            returnToOwnSize(widget);
        return;
    }
    // Only a size the compositor gave in the normal state is put right: after
    // the program's own request to leave maximised, the compositor still holds
    // the window maximised until it answers with the size to take.
    if (!fromWindowSystem || (states & Qt::WindowMinimized))
        return;
    const QSize own = widget.size().expandedTo(widget.minimumSize()).boundedTo(widget.maximumSize());
    if (own != widget.size())
        widget.resize(own);
}

} // namespace platform
