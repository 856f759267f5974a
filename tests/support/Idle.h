// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Lets the event loop run until it has nothing to do, as between two user
// actions: that is when a window brings its commands' availability up to date.

#include <QEventLoop>
#include <QTimer>

namespace support {

inline void idle()
{
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace support
