// SPDX-License-Identifier: GPL-2.0-or-later
#include "tonsaxp/HintToolButton.h"

#include "tonsaxp/Hint.h"

#include <QAction>
#include <QActionEvent>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QStatusTipEvent>
#include <QToolTip>

namespace tonsaxp {

HintToolButton::HintToolButton(QWidget* parent) : QToolButton(parent) {}

void HintToolButton::bindAction(QAction* action)
{
    setDefaultAction(action);
    // This must follow setDefaultAction, which copies the action's tips onto the button.
    clearQtTips();
}

QString HintToolButton::hint() const
{
    // A non-empty own hint always wins over the action's; with neither, the hint is empty.
    if (!ownHint_.isEmpty())
        return ownHint_;
    return defaultAction() ? actionHint(*defaultAction()) : QString();
}

bool HintToolButton::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        const QString tip = splitHint(hint()).shortPart;
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
        // Returning true ends the event here, so QToolButton's own tool-tip handling never runs.
        return true;
    }
    case QEvent::Enter: {
        // The long part goes out on entry and an empty text on leave, as status tip events that
        // travel up to the window's status bar.
        QStatusTipEvent tip(splitHint(hint()).longPart);
        QCoreApplication::sendEvent(this, &tip);
        break;
    }
    case QEvent::Leave: {
        QStatusTipEvent tip{QString()};
        QCoreApplication::sendEvent(this, &tip);
        break;
    }
    default:
        break;
    }
    return QToolButton::event(event);
}

void HintToolButton::actionEvent(QActionEvent* event)
{
    // Qt copies the tips again whenever the action changes, so they are cleared after every action
    // event, not only at binding.
    QToolButton::actionEvent(event);
    clearQtTips();
}

// Qt copies the action's tips onto the button; the hint above replaces them.
void HintToolButton::clearQtTips()
{
    setToolTip(QString());
    setStatusTip(QString());
}

} // namespace tonsaxp
