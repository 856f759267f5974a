// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Runs an update whenever the event loop has run out of events and is about to
// wait, and before a key press is matched against shortcuts, so that what a
// command's availability depends on is current when the user can reach it.
// GUI thread only.

#include <QObject>

#include <functional>

namespace tonsaxp {

class IdleUpdate : public QObject {
    Q_OBJECT
  public:
    IdleUpdate(std::function<void()> update, QObject* parent);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void()> update_;
};

} // namespace tonsaxp
