// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/qt/FramePlacement.h"

#include "platform/qt/WindowSystem.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {

QMargins frameMarginsOf(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

// Applies the rule at each showing, and once more when the window manager's
// real frame arrives. Nothing tells a widget that its frame arrived (the
// client often does not even move), so after a showing the margins are looked
// at for a while. Once the frame is known the window is the user's: a later
// change of the margins (a window manager drops the borders of a maximised
// window) must not move it back, or the first maximise would be undone.
class FramePlacement : public QObject {
  public:
    FramePlacement(QWidget& window, OuterFrameRule rule) : QObject(&window), window_(&window), rule_(std::move(rule))
    {
        window.installEventFilter(this);
        watch_.setInterval(kWatchInterval);
        connect(&watch_, &QTimer::timeout, this, [this] {
            if (!window_ || !window_->isVisible() || ++looks_ > kWatchLooks) {
                watch_.stop();
                return;
            }
            applyRealFrame();
        });
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_ || applying_)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            apply(currentFrame());
            looks_ = 0;
            watch_.start();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (watch_.isActive())
                applyRealFrame();
            break;
        default:
            break;
        }
        return false;
    }

  private:
    // The first time after a showing that Qt knows the frame and it differs
    // from the one counted with: place by it, then leave the window alone.
    void applyRealFrame()
    {
        const QMargins frame = frameMarginsOf(*window_);
        if (frame.isNull())
            return;
        watch_.stop();
        if (frame != applied_ && !(window_->windowState() & kUserStates))
            apply(frame);
    }

    void apply(const QMargins& frame)
    {
        applying_ = true;
        QRect outer = rule_(*window_, frame);
        if (const QScreen* screen = screenFor(outer))
            outer = fitOnScreen(outer, screen->availableGeometry(), resizable(*window_));
        // The client rectangle is given, not the frame's position: how a
        // frame position is turned into a client one differs between window
        // managers (window gravity), the client's position does not.
        const QRect client = outer.marginsRemoved(frame);
        if (windowPlacementAllowed()) {
            if (client != window_->geometry())
                window_->setGeometry(client);
        } else if (client.size() != window_->size()) {
            window_->resize(client.size());
        }
        applied_ = frame;
        applying_ = false;
    }

    // The frame to count with now: Qt's once the window is framed, before
    // that the one the window manager says it will add.
    QMargins currentFrame()
    {
        const QMargins known = frameMarginsOf(*window_);
        if (!known.isNull())
            return known;
        return requestFrameExtents(*window_).value_or(QMargins());
    }

    const QScreen* screenFor(const QRect& outer) const
    {
        if (const QScreen* at = QGuiApplication::screenAt(outer.center()))
            return at;
        return window_->screen();
    }

    static bool resizable(const QWidget& window)
    {
        return window.minimumSize() != window.maximumSize();
    }

    static constexpr Qt::WindowStates kUserStates = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;
    static constexpr int kWatchInterval = 20; // ms
    static constexpr int kWatchLooks = 100;   // a window manager frames a window well within 2 s

    QPointer<QWidget> window_;
    OuterFrameRule rule_;
    QTimer watch_;
    int looks_ = 0;
    QMargins applied_;
    bool applying_ = false;
};

} // namespace

QRect outerFrameAround(const QRect& client, const QMargins& frame)
{
    return client.marginsAdded(frame);
}

QRect fitOnScreen(const QRect& outer, const QRect& available, bool resizable)
{
    if (available.isEmpty() || available.contains(outer))
        return outer;
    QRect fitted = outer;
    if (resizable)
        fitted.setSize(outer.size().boundedTo(available.size()));
    // Just enough to fit; a frame larger than the screen keeps its title bar
    // (top left) on it.
    fitted.moveLeft(std::max(available.left(), std::min(fitted.left(), available.right() + 1 - fitted.width())));
    fitted.moveTop(std::max(available.top(), std::min(fitted.top(), available.bottom() + 1 - fitted.height())));
    return fitted;
}

void placeOuterFrame(QWidget& window, OuterFrameRule rule)
{
    new FramePlacement(window, std::move(rule));
}

void placeOuterFrame(QWidget& window, const QRect& outer)
{
    // Before the first showing the client takes the whole rectangle, which is
    // also the final state where no frame is ever added.
    window.resize(outer.size());
    if (windowPlacementAllowed())
        window.move(outer.topLeft());
    placeOuterFrame(window, [outer](const QWidget&, const QMargins&) { return outer; });
}

void centreOuterFrameOn(QWidget& window, const QWidget& owner)
{
    const QPointer<const QWidget> ownerPointer(&owner);
    placeOuterFrame(window, [ownerPointer](const QWidget& self, const QMargins& frame) {
        QRect outer(self.frameGeometry().topLeft(), self.size().grownBy(frame));
        if (ownerPointer) {
            const QRect around = ownerPointer->frameGeometry();
            outer.moveTopLeft({around.left() + (around.width() - outer.width()) / 2,
                               around.top() + (around.height() - outer.height()) / 2});
        }
        return outer;
    });
}

} // namespace platform
