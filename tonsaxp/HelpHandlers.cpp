// SPDX-License-Identifier: GPL-2.0-or-later
#include "tonsaxp/HelpHandlers.h"

#include "platform/help/HelpSystem.h"
#include "platform/qt/Application.h"
#include "platform/qt/DataFiles.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace tonsaxp {

namespace {

QString currentHelpFile()
{
    auto* app = platform::Application::instance();
    return app ? app->helpFile() : QString();
}

int ownHelpContext(const QAction* action)
{
    return action ? action->property(helpContextProperty).toInt() : 0;
}

// A menu that lists `entry`, other than `self`: the menu one level up.
const QMenu* menuListing(const QAction* entry, const QMenu* self)
{
    for (QObject* object : entry->associatedObjects()) {
        auto* menu = qobject_cast<const QMenu*>(object);
        if (menu && menu != self)
            return menu;
    }
    return nullptr;
}

bool isF1(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier;
}

// Two 16-bit halves, x low and y high, as the old platform packed a point.
qintptr packedPoint(const QPoint& point)
{
    const auto x = static_cast<quint32>(point.x()) & 0xFFFFu;
    const auto y = static_cast<quint32>(point.y()) & 0xFFFFu;
    return static_cast<qintptr>(x | (y << 16));
}

} // namespace

void helpOpen(bool picking)
{
    if (picking)
        platform::contextHelp(helpContextColorPick, currentHelpFile());
    else
        platform::keywordHelp(QString(), currentHelpFile());
}

bool applicationHelp(quint16 command, qintptr data, bool& callHelp)
{
    callHelp = false;
    switch (command) {
    case helpCommandContext:
    case helpCommandContextPopup:
        platform::contextHelp(static_cast<int>(data), currentHelpFile());
        break;
    case helpCommandSetPopupPos:
        break; // no pop-ups: the full window follows with command 8
    case helpCommandKey: {
        const auto* keyword = reinterpret_cast<const char*>(data);
        platform::topicHelp(keyword ? QString::fromUtf8(keyword) : QString(), currentHelpFile());
        break;
    }
    default:
        platform::contextHelp(helpContextUnknownCommand, currentHelpFile());
        break;
    }
    return true;
}

QString helpFileBesideProgram(const QString& programPath, const QString& helpFile)
{
    const QString folder = programPath.left(programPath.lastIndexOf(u'/') + 1);
    const QString fileName = helpFile.mid(helpFile.lastIndexOf(u'/') + 1);
    return folder + fileName;
}

QString helpFileName(text::Language language)
{
    return language == text::Language::English ? QStringLiteral("TonsaXP_en.qch") : QStringLiteral("TonsaXP.qch");
}

QString helpFileForProgram(const QString& programPath, const QString& helpFile)
{
    const QString beside = helpFileBesideProgram(programPath, helpFile);
    const QString fileName = beside.mid(beside.lastIndexOf(u'/') + 1);
    if (fileName.isEmpty() || QFileInfo(beside).isFile())
        return beside;
    const QString folder = beside.left(beside.size() - fileName.size());
    const QString installed = platform::dataFilePathFrom(folder.isEmpty() ? QStringLiteral(".") : folder, fileName);
    return QFileInfo(installed).isFile() ? installed : beside;
}

void locateHelpFile()
{
    if (auto* app = platform::Application::instance())
        app->setHelpFile(helpFileForProgram(QCoreApplication::applicationFilePath(), app->helpFile()));
}

int menuEntryHelpContext(const QMenu* menu, const QAction* action)
{
    // Menus nest only a few levels; the bound guards against a menu listed in itself.
    constexpr int maxDepth = 16;
    const QAction* entry = action;
    const QMenu* listing = menu;
    for (int depth = 0; depth < maxDepth; ++depth) {
        if (const int context = ownHelpContext(entry))
            return context;
        if (!listing)
            return 0;
        entry = listing->menuAction();
        listing = menuListing(entry, listing);
    }
    return 0;
}

MenuHelpHook::MenuHelpHook(HelpEventHandler handler, QObject* parent) : QObject(parent), handler_(std::move(handler)) {}

void MenuHelpHook::watchMenuBar(QMenuBar* bar)
{
    bar->installEventFilter(this);
    menuBars_.append(bar);
    for (QAction* action : bar->actions())
        if (auto* menu = action->menu<QMenu*>())
            watchMenuTree(menu, true);
}

void MenuHelpHook::watchMenu(QMenu* menu)
{
    watchMenuTree(menu, false);
}

void MenuHelpHook::watchMenuTree(QMenu* menu, bool fromMenuBar)
{
    menu->installEventFilter(this);
    if (fromMenuBar)
        menuBarMenus_.insert(menu);
    for (QAction* action : menu->actions())
        if (auto* submenu = action->menu<QMenu*>())
            watchMenuTree(submenu, fromMenuBar);
}

bool MenuHelpHook::eventFilter(QObject* watched, QEvent* event)
{
    if (!isF1(event))
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept(); // keeps the window's F1 shortcut from running instead
        return true;
    }
    sendHelp(watched);
    return true;
}

void MenuHelpHook::sendHelp(QObject* watched)
{
    int context = 0;
    bool fromMenuBar = true;
    QPoint position;
    if (auto* bar = qobject_cast<QMenuBar*>(watched)) {
        QAction* active = bar->activeAction();
        context = menuEntryHelpContext(nullptr, active);
        position = bar->mapToGlobal(active ? bar->actionGeometry(active).bottomLeft() : QPoint());
    } else if (auto* menu = qobject_cast<QMenu*>(watched)) {
        QAction* active = menu->activeAction();
        context = menuEntryHelpContext(menu, active);
        fromMenuBar = menuBarMenus_.contains(menu);
        position = menu->mapToGlobal(active ? menu->actionGeometry(active).bottomLeft() : QPoint());
    }
    // The help window must not open behind menus that still hold the input.
    constexpr int maxOpenMenus = 16;
    for (int i = 0; i < maxOpenMenus && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
    // A menu opened from the keyboard leaves its bar in keyboard mode, holding
    // the keys (a plain letter would open a menu, F1 would ask for the bar's
    // entry); Escape is how the bar itself leaves that mode.
    for (const QPointer<QMenuBar>& menuBar : std::as_const(menuBars_)) {
        if (menuBar) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(menuBar, &escape);
            // With no other widget to give the focus back to, the bar would keep
            // it and still open a menu for a plain letter.
            if (menuBar->hasFocus())
                menuBar->clearFocus();
        }
    }
    bool callHelp = false;
    if (fromMenuBar)
        handler_(helpCommandSetPopupPos, packedPoint(position), callHelp);
    handler_(helpCommandContextPopup, context, callHelp);
}

} // namespace tonsaxp
