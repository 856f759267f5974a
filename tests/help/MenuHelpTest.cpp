// SPDX-License-Identifier: GPL-2.0-or-later
// F1 on a highlighted menu entry of the main window: which help number it asks
// for and which help commands reach the handler, in the main menu and in the
// run button's menu.

#include "platform/qt/Application.h"
#include "tests/support/FormParts.h"
#include "tests/support/RecordingViewer.h"
#include "tonsaxp/HelpHandlers.h"
#include "tonsaxp/MainForm.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace {

// One call the handler received, its command and data; the defaulted == lets QCOMPARE compare
// single records and whole lists of them.
struct Sent {
    quint16 command;
    qintptr data;
    bool operator==(const Sent&) const = default;
};

// The main window's menus as the window builds them from its command table,
// and the run button's menu sharing the mode commands.
struct Menus {
    RecordingViewer viewer; // help the window shows itself is only recorded
    // Built with an empty argument list.
    tonsaxp::TMainForm window{QStringList{}};
    QMenu* file = nullptr;
    QMenu* edit = nullptr;
    QMenu* modeSubmenu = support::formPart<QMenu>(window, "N10");
    QMenu* modeMenu = support::formPart<QMenu>(window, "ModeMenu");
    QAction* open = support::formPart<QAction>(window, "OpenPicture1");
    QAction* exit = support::formPart<QAction>(window, "FileExitItem");
    QAction* pick1 = support::formPart<QAction>(window, "ColorPick1");
    // Members are initialised in declaration order, so this reads modeSubmenu after it has been
    // set; moving it above modeSubmenu would read a null pointer.
    QList<QAction*> modes = modeSubmenu->actions();
    QMenu* help = nullptr;
    QAction* helpOpen = support::formPart<QAction>(window, "HelpOpen");

    // The bar's top-level menus are found by position: entries without a menu are skipped, and
    // value() gives nullptr for a position the bar lacks.
    Menus()
    {
        QList<QMenu*> bar;
        for (QAction* entry : window.menuBar()->actions())
            if (entry->menu() != nullptr)
                bar.append(entry->menu());
        // The first three menus of the bar are taken as File, Edit and Help.
        file = bar.value(0);
        edit = bar.value(1);
        help = bar.value(2);
    }
};

} // namespace

class MenuHelpTest : public QObject {
    Q_OBJECT
private slots:
    void entryNumbers_data();
    void entryNumbers();
    void entryWithoutNumberTakesTheEnclosingEntrys();
    void f1InMenuBarMenusSendsPositionThenNumber();
    void f1InModeMenuSendsTheNumberOnly();
    void f1OnATopLevelMenuAsksForNothingInParticular();
    void f1InMenuDoesNotRunTheWindowsHelpShortcut_data();
    void f1InMenuDoesNotRunTheWindowsHelpShortcut();
    void otherKeysPassThrough();
    void helpLeavesTheMenuBarsKeyboardMode();
};

void MenuHelpTest::entryNumbers_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("expected");

    QTest::newRow("open") << "file" << "open" << 1101;
    QTest::newRow("exit") << "file" << "exit" << 1104;
    QTest::newRow("pick colour 1") << "edit" << "pick1" << 1203;
    // The entry that opens the mode submenu has no number of its own and gives 0, while the modes
    // inside it give 1209.
    QTest::newRow("submenu entry モード変更") << "edit" << "modeSubmenu" << 0;
    QTest::newRow("mode inside the submenu") << "modeSubmenu" << "mode1" << 1209;
    // The run button's menu shares the mode actions, so a mode there gives the same 1209.
    QTest::newRow("mode in the run button's menu") << "modeMenu" << "mode3" << 1209;
    QTest::newRow("nothing highlighted in File") << "file" << "" << 0;
    QTest::newRow("nothing highlighted in the submenu") << "modeSubmenu" << "" << 0;
    // Passes no menu at all (the empty key looks up nullptr), together with the action that opens
    // File in the bar.
    QTest::newRow("top-level menu") << "" << "fileMenu" << 0;
}

void MenuHelpTest::entryNumbers()
{
    QFETCH(QString, menu);
    QFETCH(QString, entry);
    QFETCH(int, expected);

    Menus m;
    // value() gives nullptr for an empty or unknown key, which is how the empty rows pass no menu
    // or no highlighted entry.
    const QMap<QString, QMenu*> menus{{"file", m.file}, {"edit", m.edit}, {"modeSubmenu", m.modeSubmenu},
                                      {"modeMenu", m.modeMenu}};
    const QMap<QString, QAction*> entries{{"open", m.open},
                                          {"exit", m.exit},
                                          {"pick1", m.pick1},
                                          {"modeSubmenu", m.modeSubmenu->menuAction()},
                                          {"mode1", m.modes[1]},
                                          {"mode3", m.modes[3]},
                                          {"fileMenu", m.file->menuAction()}};

    QCOMPARE(tonsaxp::menuEntryHelpContext(menus.value(menu), entries.value(entry)), expected);
}

void MenuHelpTest::entryWithoutNumberTakesTheEnclosingEntrys()
{
    Menus m;
    // Puts the number on the submenu's own entry; the entry added next has none, so its number and
    // that of no highlighted entry both come from this enclosing entry.
    m.modeSubmenu->menuAction()->setProperty(tonsaxp::helpContextProperty, 1209);
    QAction* plain = m.modeSubmenu->addAction(QStringLiteral("番号なし"));

    QCOMPARE(tonsaxp::menuEntryHelpContext(m.modeSubmenu, plain), 1209);
    QCOMPARE(tonsaxp::menuEntryHelpContext(m.modeSubmenu, nullptr), 1209);
    // The run button's menu is not enclosed by the submenu entry.
    m.modeMenu->addAction(plain);
    QCOMPARE(tonsaxp::menuEntryHelpContext(m.modeMenu, plain), 0);
}

namespace {

// Opens `menu`, highlights `action` and presses F1 in it; returns what the
// handler received.
QList<Sent> pressF1(QMenu* menu, QAction* action, const std::function<void(tonsaxp::MenuHelpHook&)>& watch,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QList<Sent> sent;
    // Records each call and sets callHelp to false; the hook is a local, so it watches only while
    // this function runs.
    tonsaxp::MenuHelpHook hook([&sent](quint16 command, qintptr data, bool& callHelp) {
        sent.append({command, data});
        callHelp = false;
        return true;
    });
    // Lets each test attach the hook to the whole menu bar or to a single menu before the menu
    // opens.
    watch(hook);
    menu->popup(QPoint(40, 40));
    // Highlights the entry as hovering would, so F1 is pressed with that entry active.
    menu->setActiveAction(action);
    QTest::keyClick(menu, Qt::Key_F1, modifiers);
    // Closing the menu leaves no popup open for the next test.
    menu->hide();
    return sent;
}

} // namespace

void MenuHelpTest::f1InMenuBarMenusSendsPositionThenNumber()
{
    Menus m;
    m.window.show();
    const QList<Sent> sent =
        pressF1(m.modeSubmenu, m.modes[2], [&](tonsaxp::MenuHelpHook& hook) { hook.watchMenuBar(m.window.menuBar()); });

    // Watched through the menu bar, F1 gives two calls: first the popup position, whose data is
    // not checked, then the number of the highlighted mode.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].command, tonsaxp::helpCommandSetPopupPos);
    QCOMPARE(sent[1], (Sent{tonsaxp::helpCommandContextPopup, 1209}));
}

void MenuHelpTest::f1InModeMenuSendsTheNumberOnly()
{
    Menus m;
    m.window.show();
    const QList<Sent> sent =
        pressF1(m.modeMenu, m.modes[0], [&](tonsaxp::MenuHelpHook& hook) { hook.watchMenu(m.modeMenu); });

    // Watched as a lone menu, the run button's menu sends no position, only the number.
    QCOMPARE(sent, (QList<Sent>{{tonsaxp::helpCommandContextPopup, 1209}}));
}

void MenuHelpTest::f1OnATopLevelMenuAsksForNothingInParticular()
{
    Menus m;
    m.window.show();
    QList<Sent> sent;
    tonsaxp::MenuHelpHook hook([&sent](quint16 command, qintptr data, bool&) {
        sent.append({command, data});
        return true;
    });
    hook.watchMenuBar(m.window.menuBar());
    m.window.menuBar()->setActiveAction(m.edit->menuAction());
    m.edit->hide(); // the bar keeps "編集(&E)" highlighted with its menu closed

    // With only the bar highlighted, the number sent is 0.
    QTest::keyClick(m.window.menuBar(), Qt::Key_F1);

    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].command, tonsaxp::helpCommandSetPopupPos);
    QCOMPARE(sent[1], (Sent{tonsaxp::helpCommandContextPopup, 0}));
}

void MenuHelpTest::f1InMenuDoesNotRunTheWindowsHelpShortcut_data()
{
    QTest::addColumn<bool>("inHelpMenu");
    QTest::addColumn<int>("expected");

    QTest::newRow("File menu, open") << false << 1101;
    QTest::newRow("Help menu, the help command itself") << true << 1301;
}

void MenuHelpTest::f1InMenuDoesNotRunTheWindowsHelpShortcut()
{
    QFETCH(bool, inHelpMenu);
    QFETCH(int, expected);

    Menus m;
    m.window.show();
    // Counts runs of the Help menu's help command, the same command that F1 in the window triggers
    // later in this file.
    QSignalSpy shortcut(m.helpOpen, &QAction::triggered);
    QMenu* menu = inHelpMenu ? m.help : m.file;
    // In the Help menu, F1 on the help command itself asks for that command's help, 1301, and does
    // not run it.
    const QList<Sent> sent = pressF1(menu, inHelpMenu ? m.helpOpen : m.open,
                                     [&](tonsaxp::MenuHelpHook& hook) { hook.watchMenuBar(m.window.menuBar()); });

    // value(1) gives a zeroed Sent when fewer than two calls came, so a missing call fails the
    // comparison instead of reading past the list.
    QCOMPARE(sent.value(1), (Sent{tonsaxp::helpCommandContextPopup, expected}));
    QCOMPARE(shortcut.count(), 0);
}

void MenuHelpTest::otherKeysPassThrough()
{
    Menus m;
    m.window.show();
    const QList<Sent> sent = pressF1(
        m.file, m.open, [&](tonsaxp::MenuHelpHook& hook) { hook.watchMenuBar(m.window.menuBar()); },
        Qt::ShiftModifier);

    // Shift+F1 reaches the hook's handler not at all.
    QVERIFY(sent.isEmpty());
}


// A menu opened from the keyboard and F1 pressed in it: the help opens, and the
// menu bar leaves its keyboard mode, so that later keys reach the window again
// (F1 runs the window's help command, a plain letter opens no menu).
void MenuHelpTest::helpLeavesTheMenuBarsKeyboardMode()
{
    Menus m;
    m.window.show();
    // Alt+F opens a menu only in the active window, so the test waits until the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&m.window));
    QList<Sent> sent;
    tonsaxp::MenuHelpHook hook([&sent](quint16 command, qintptr data, bool&) {
        sent.append({command, data});
        return true;
    });
    hook.watchMenuBar(m.window.menuBar());
    QSignalSpy windowHelp(m.helpOpen, &QAction::triggered);

    QTest::keyClick(&m.window, Qt::Key_F, Qt::AltModifier);
    // Polled because the menu opens through queued events.
    QTRY_VERIFY(QApplication::activePopupWidget() == m.file);
    m.file->setActiveAction(m.open);
    QTest::keyClick(m.file, Qt::Key_F1);
    QCOMPARE(sent.value(1), (Sent{tonsaxp::helpCommandContextPopup, 1101}));
    // After the help no popup is open and no bar entry is highlighted, which shows the bar has
    // left keyboard mode.
    QVERIFY(QApplication::activePopupWidget() == nullptr);
    QVERIFY(m.window.menuBar()->activeAction() == nullptr);

    // Keys go to the focused widget, or to the window when nothing has focus.
    QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : &m.window;
    // In keyboard mode E would open the Edit menu ("編集(&E)"); no popup must appear.
    QTest::keyClick(keys, Qt::Key_E);
    QVERIFY(QApplication::activePopupWidget() == nullptr);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &m.window, Qt::Key_F1);
    // F1 now runs the window's help command exactly once, and the hook receives nothing beyond its
    // first two calls.
    QCOMPARE(windowHelp.count(), 1);
    QCOMPARE(sent.size(), 2);
}

int main(int argc, char** argv)
{
    // The window reports through the program's application object.
    platform::Application app(argc, argv);
    MenuHelpTest test;
    // A custom main instead of QTEST_MAIN, so that the object made above is the application
    // object.
    return QTest::qExec(&test, argc, argv);
}
#include "MenuHelpTest.moc"
