// SPDX-License-Identifier: GPL-2.0-or-later
#include "tonsaxp/IdleUpdate.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>

namespace tonsaxp {

IdleUpdate::IdleUpdate(std::function<void()> update, QObject* parent) : QObject(parent), update_(std::move(update))
{
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { update_(); });
    QCoreApplication::instance()->installEventFilter(this);
}

bool IdleUpdate::eventFilter(QObject* watched, QEvent* event)
{
    // Qt offers every key press as a shortcut override before it looks the
    // key up among the shortcuts, whose commands must not run disabled.
    if (event->type() == QEvent::ShortcutOverride)
        update_();
    return QObject::eventFilter(watched, event);
}

} // namespace tonsaxp
