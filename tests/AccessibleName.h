// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a screen reader hears as a widget's name, and whether it is Japanese.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QList>
#include <QString>
#include <QWidget>

namespace formtest {

inline QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->text(QAccessible::Name) : QString();
}

// Holds kana or kanji (or full-width forms), not only Latin letters and digits.
inline bool isJapanese(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x3000)
            return true;
    return false;
}

template <class... Widgets> QList<QWidget*> widgets(Widgets*... w)
{
    return {static_cast<QWidget*>(w)...};
}

} // namespace formtest
