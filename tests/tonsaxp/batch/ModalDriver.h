// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Acts on modal windows as they come up, one action per window, so a test can
// answer a box that exec() is waiting in.

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

namespace batchtest {

class ModalDriver {
public:
    using Action = std::function<void(QWidget* modal)>;

    // Each action runs once, on the next modal window not yet handled.
    void expect(Action action) { actions_.push_back(std::move(action)); }

    // Polls until every action has run; call before the code that opens the windows.
    void start()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }

    bool done() const { return actions_.empty(); }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == last_ || !modal->isVisible() || actions_.empty()) {
            return;
        }
        last_ = modal;
        Action action = std::move(actions_.front());
        actions_.pop_front();
        action(modal);
        if (actions_.empty()) {
            timer_.stop();
        }
    }

    std::deque<Action> actions_;
    QPointer<QWidget> last_; // null once that window is gone, so a new one at its address counts
    QTimer timer_;
};

} // namespace batchtest
