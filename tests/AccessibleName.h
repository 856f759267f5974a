// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a screen reader hears as a widget's name, and whether it is Japanese.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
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

// Every name a screen reader finds walking down from widget's interface
// (menus and their entries included), as "role: name".
inline void collectSpokenNames(QAccessibleInterface* face, QStringList& names, int depth = 0)
{
    if (face == nullptr || depth > 30)
        return;
    names.append(QStringLiteral("%1: %2").arg(int(face->role())).arg(face->text(QAccessible::Name)));
    for (int i = 0; i < face->childCount(); ++i)
        collectSpokenNames(face->child(i), names, depth + 1);
}

inline QStringList spokenNames(QWidget* widget)
{
    QStringList names;
    collectSpokenNames(QAccessible::queryAccessibleInterface(widget), names);
    return names;
}

// An access-key marker as a caption carries it: "(&O)", or "(O)" once the
// "&" is stripped, or a lone "&".
inline bool hasAccessKeyMarker(const QString& name)
{
    static const QRegularExpression marker(QStringLiteral("\\(&?[A-Za-z0-9]\\)|&"));
    return name.contains(marker);
}

template <class... Widgets> QList<QWidget*> widgets(Widgets*... w)
{
    return {static_cast<QWidget*>(w)...};
}

} // namespace formtest
