// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Every text a window shows a user: captions, menus, actions with their tool
// tips and status texts, labels, buttons, tabs, place-holders, list and tree
// entries, and what a screen reader says. The language tests read them.

#include "tests/AccessibleName.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QString>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

namespace languagetest {

// One collected text: `where` names the widget or action and the property it came from, as in
// "okButton tool tip", and appears only in failure messages. `contains` and `japaneseTexts` look
// at `text` alone.
struct ShownText {
    QString where;
    QString text;
};

// Kana, kanji, CJK punctuation or full-width forms: what no English text holds.
inline bool hasJapanese(const QString& text)
{
    // Walks UTF-16 code units, so a character outside the Basic Multilingual Plane arrives as two
    // surrogate halves. Those fall in none of the ranges, so only BMP characters can make this
    // true.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF) ||
            (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

// An unnamed object falls back to its class name, so two unnamed widgets of one class share a
// label; labels are not unique.
inline QString nameOf(const QObject* object)
{
    return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                          : object->objectName();
}

// Texts build up in the order they are added and duplicates are kept, so one action reached both
// through a widget and through `addTree` is listed twice. Neither `contains` nor `japaneseTexts`
// is affected by that.
class ShownTextCollector {
  public:
    QList<ShownText> texts;

    void add(const QString& where, const QString& text)
    {
        // Blank or whitespace-only texts are dropped, so an empty tool tip adds nothing. The kept
        // text is stored untrimmed, so `contains` must match it exactly, spaces included.
        if (!text.trimmed().isEmpty())
            texts.append({where, text});
    }

    void addAction(const QAction* action)
    {
        // Every property of the action shares this prefix, for example "action fileOpen" followed
        // by " text" or " tool tip".
        const QString where = QStringLiteral("action ") + nameOf(action);
        add(where + QStringLiteral(" text"), action->text());
        add(where + QStringLiteral(" tool tip"), action->toolTip());
        add(where + QStringLiteral(" status tip"), action->statusTip());
        add(where + QStringLiteral(" what's this"), action->whatsThis());
    }

    // Depth-first walk over column 0 only: each row's display text is added, then its children,
    // before the next row. Other columns are never read.
    void addModel(const QString& where, const QAbstractItemModel* model, const QModelIndex& parent = {})
    {
        // A view without a model contributes no entries.
        if (model == nullptr)
            return;
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            // Non-string display data is converted by `QVariant::toString`; anything that converts
            // to an empty or blank string is then dropped by `add`.
            add(where, index.data(Qt::DisplayRole).toString());
            addModel(where, model, index);
        }
    }

    void addWidget(QWidget* widget)
    {
        const QString where = nameOf(widget);
        // Only a top-level window's title is shown as a caption, so a child's `windowTitle` is not
        // collected.
        if (widget->isWindow())
            add(where + QStringLiteral(" caption"), widget->windowTitle());
        add(where + QStringLiteral(" accessible name"), formtest::accessibleName(widget));
        add(where + QStringLiteral(" tool tip"), widget->toolTip());
        add(where + QStringLiteral(" status tip"), widget->statusTip());
        // Each cast below is checked independently, so a widget whose class derives from several
        // of these types adds a text for each match.
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(where + QStringLiteral(" text"), label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(where + QStringLiteral(" text"), button->text());
        if (auto* box = qobject_cast<QGroupBox*>(widget))
            add(where + QStringLiteral(" title"), box->title());
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            add(where + QStringLiteral(" place-holder"), edit->placeholderText());
            add(where + QStringLiteral(" text"), edit->text());
        }
        if (auto* edit = qobject_cast<QTextEdit*>(widget))
            add(where + QStringLiteral(" text"), edit->toPlainText());
        if (auto* menu = qobject_cast<QMenu*>(widget))
            add(where + QStringLiteral(" title"), menu->title());
        // All tabs share one label; only their texts tell them apart.
        if (auto* tabs = qobject_cast<QTabWidget*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                add(where + QStringLiteral(" tab"), tabs->tabText(i));
        if (auto* view = qobject_cast<QAbstractItemView*>(widget))
            addModel(where + QStringLiteral(" entry"), view->model());
        // Includes the actions a menu holds, since a menu lists them through `actions()`.
        for (const QAction* action : widget->actions())
            addAction(action);
    }

    // The window, every widget in it and every action it or its menus hold.
    void addTree(QWidget* root)
    {
        // `findChildren` searches recursively, so this reaches the root and every descendant
        // widget. The action pass that follows repeats any action already added through a widget's
        // `actions()`.
        addWidget(root);
        for (QWidget* child : root->findChildren<QWidget*>())
            addWidget(child);
        for (const QAction* action : root->findChildren<QAction*>())
            addAction(action);
    }

    bool contains(const QString& text) const
    {
        // Whole-string, case-sensitive equality, so an expected text must include its access-key
        // marker, e.g. "(&F)".
        for (const ShownText& shown : texts)
            if (shown.text == text)
                return true;
        return false;
    }

    // "where: text" of each text holding Japanese, one a line.
    QString japaneseTexts() const
    {
        // An empty result means no Japanese was found; callers treat `isEmpty()` as a pass and
        // print the result otherwise.
        QString found;
        for (const ShownText& shown : texts)
            if (hasJapanese(shown.text))
                found += shown.where + QStringLiteral(": ") + shown.text + u'\n';
        return found;
    }
};

// The language the test run expects, as its test registration sets it.
inline bool englishExpected()
{
    // Only the exact value "en" means English; an unset variable or any other value means Japanese
    // is expected.
    return qEnvironmentVariable("TONSA_EXPECTED_LANGUAGE") == QLatin1String("en");
}

} // namespace languagetest
