// SPDX-License-Identifier: GPL-2.0-or-later
#include "tonsaxp/Hint.h"

#include <QAction>

namespace tonsaxp {

HintParts splitHint(const QString& hint)
{
    // Only the first "|" splits: "Open|Opens a file|x" gives short "Open" and long "Opens a
    // file|x".
    const qsizetype bar = hint.indexOf(u'|');
    if (bar < 0)
        return {hint, hint};
    return {hint.left(bar), hint.mid(bar + 1)};
}

void setActionHint(QAction& action, const QString& hint)
{
    const HintParts parts = splitHint(hint);
    action.setProperty(kHintProperty, hint);
    action.setToolTip(parts.shortPart);
    action.setStatusTip(parts.longPart);
}

// An action never given a hint yields an empty string.
QString actionHint(const QAction& action)
{
    return action.property(kHintProperty).toString();
}

} // namespace tonsaxp
