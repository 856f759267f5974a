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
            if (frameMarginsOf(*window_) != applied_) {
                apply();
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
            apply();
            looks_ = 0;
            watch_.start();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (window_->isVisible() && frameMarginsOf(*window_) != applied_)
                apply();
            break;
        default:
            break;
        }
        return false;
    }

  private:
    void apply()
    {
        applying_ = true;
        const QMargins frame = frameMarginsOf(*window_);
        const QRect outer = rule_(*window_, frame);
        const QSize client = outer.size().shrunkBy(frame);
        if (client != window_->size())
            window_->resize(client);
        // move() places the frame's top-left corner.
        if (windowPlacementAllowed() && window_->pos() != outer.topLeft())
            window_->move(outer.topLeft());
        applied_ = frame;
        applying_ = false;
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
