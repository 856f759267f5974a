// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/qt/FramePlacement.h"

#include "platform/qt/WindowSystem.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

QMargins frameMarginsOf(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

// Applies the rule at each showing, and again when the frame's margins change
// while the window is shown (the window manager framing it). Nothing tells a
// widget that its frame arrived (the client often does not even move), so
// after a showing the margins are looked at for a while.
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
            const QMargins frame = frameMarginsOf(*window_);
            if (!frame.isNull() && frame != applied_) {
                apply(frame);
                watch_.stop();
            }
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
            if (window_->isVisible() && !frameMarginsOf(*window_).isNull() && frameMarginsOf(*window_) != applied_)
                apply(frameMarginsOf(*window_));
            break;
        default:
            break;
        }
        return false;
    }

  private:
    void apply(const QMargins& frame)
    {
        applying_ = true;
        const QRect outer = rule_(*window_, frame);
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
