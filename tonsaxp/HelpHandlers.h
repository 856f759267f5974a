// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The main window's help: the help command, the handler through which every help
// request of the program passes, where the help file is looked for, and F1 on a
// highlighted menu entry. GUI thread only.

#include "engine/text/Language.h"

#include <QList>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;

namespace tonsaxp {

// Name of the int property of a QAction that holds its help context number;
// an action without it counts as 0.
inline constexpr char helpContextProperty[] = "helpContext";

// Help commands as the old platform numbered them.
inline constexpr quint16 helpCommandContext = 1;      // data: context number
inline constexpr quint16 helpCommandContextPopup = 8; // data: context number (F1 in a menu)
inline constexpr quint16 helpCommandSetPopupPos = 13; // data: packed screen position
inline constexpr quint16 helpCommandKey = 258;        // data: const char* UTF-8 keyword, zero-terminated

// Context numbers the handlers ask for themselves.
inline constexpr int helpContextUnknownCommand = 1000;
inline constexpr int helpContextColorPick = 1203;

// HelpOpenExecute: while pick mode is on, the page of the pick commands; else the
// help file's start page.
void helpOpen(bool picking);

// ApplicationEvents1Help: serves a help request itself. callHelp is always set
// false and true is always returned, so nothing else handles the request.
bool applicationHelp(quint16 command, qintptr data, bool& callHelp);

// The help file looked for in the program's folder: the folder of programPath
// (up to and including its last "/") followed by the file-name part of helpFile.
QString helpFileBesideProgram(const QString& programPath, const QString& helpFile);

// The help file's name for the language the program speaks: the English pages
// are a help file of their own, reached by the same numbers.
QString helpFileName(text::Language language);

// Where the program reads its help file: the file beside the program (as
// helpFileBesideProgram) when it is there, else the file of that name in the
// installed data folder (<bindir>/../share/tonsa) when that is there, else the
// one beside the program, so that an error names where a build tree keeps it.
QString helpFileForProgram(const QString& programPath, const QString& helpFile);

// Last step of the main window's creation: points the application's help file
// at the copy the running program reads (helpFileForProgram).
void locateHelpFile();

// The help number F1 asks for on the entry `action` of `menu`: the entry's own
// number, else that of the nearest enclosing entry that has one, else 0. A null
// action (nothing highlighted) and a top-level menu give 0.
int menuEntryHelpContext(const QMenu* menu, const QAction* action);

// Signature of ApplicationEvents1Help.
using HelpEventHandler = std::function<bool(quint16 command, qintptr data, bool& callHelp)>;

// Catches F1 in watched menus: with an entry highlighted it sends command 8 with
// that entry's number (preceded by 13 with the entry's screen position for the
// menu bar's menus), instead of letting F1 reach the window's help shortcut.
// Watch menus after they are filled; entries added later are covered, menus
// added later are not.
class MenuHelpHook : public QObject {
    Q_OBJECT
public:
    explicit MenuHelpHook(HelpEventHandler handler, QObject* parent = nullptr);

    void watchMenuBar(QMenuBar* bar); // the bar itself and all its menus and submenus
    void watchMenu(QMenu* menu);      // a drop-down menu and its submenus

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchMenuTree(QMenu* menu, bool fromMenuBar);
    void sendHelp(QObject* watched);

    HelpEventHandler handler_;
    QSet<const QObject*> menuBarMenus_; // menus of the menu bar: 13 goes before 8
    QList<QPointer<QMenuBar>> menuBars_;
};

} // namespace tonsaxp
