// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A command's hint: the short part (tool tip) before the first "|" and the long
// part (status bar) after it, further "|" included. A hint without "|" is both.

#include <QString>

class QAction;

namespace tonsaxp {

struct HintParts {
    QString shortPart;
    QString longPart;
};

HintParts splitHint(const QString& hint);

// The whole hint is kept on the action (property "hint") so that it can be
// copied as one text; its parts become the tool tip and the status text.
inline constexpr char kHintProperty[] = "hint";
void setActionHint(QAction& action, const QString& hint);
QString actionHint(const QAction& action);

} // namespace tonsaxp
