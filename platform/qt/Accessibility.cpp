// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/qt/Accessibility.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QToolButton>

namespace platform {

namespace {

// The entry of a menu or a menu bar that shows action.
class MenuEntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    // Both are held through QPointer, so they read as null once either object is destroyed.
    // isValid then turns false instead of the interface using a deleted object.
    MenuEntryAccessible(QWidget* owner, QAction* action) : owner_(owner), action_(action) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Only the action interface is offered; every other interface type yields nullptr.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    bool isValid() const override { return owner_ != nullptr && action_ != nullptr; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return owner_ ? owner_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(owner_); }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    // A submenu is the entry's one child.
    int childCount() const override { return action_ && action_->menu() ? 1 : 0; }
    // Index 0 is the submenu's own interface, found through Qt's factories. Any other index, or an
    // entry without a submenu, has no child.
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && childCount() == 1 ? QAccessible::queryAccessibleInterface(action_->menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child != nullptr && childCount() == 1 && child->object() == action_->menu() ? 0 : -1;
    }

    QString text(QAccessible::Text t) const override
    {
        if (!action_)
            return {};
        switch (t) {
        case QAccessible::Name:
            // For example, an action text "開く(&O)..." is read as "開く".
            return spokenCaption(action_->text());
        case QAccessible::Accelerator:
            return action_->shortcut().toString(QKeySequence::NativeText);
        case QAccessible::Description:
            return action_->statusTip();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        QRect local;
        if (auto* menu = qobject_cast<QMenu*>(owner_))
            local = menu->actionGeometry(action_);
        else if (auto* bar = qobject_cast<QMenuBar*>(owner_))
            local = bar->actionGeometry(action_);
        // actionGeometry is relative to the owner, so it is mapped to screen coordinates. An owner
        // that is neither a menu nor a menu bar, or an invalid geometry, gives an empty rectangle.
        return owner_ && local.isValid() ? QRect(owner_->mapToGlobal(local.topLeft()), local.size()) : QRect();
    }

    QAccessible::Role role() const override
    {
        return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!owner_ || !action_)
            return s;
        s.disabled = !action_->isEnabled();
        s.invisible = !action_->isVisible() || !owner_->isVisible();
        s.checkable = action_->isCheckable();
        s.checked = action_->isChecked();
        s.hasPopup = action_->menu() != nullptr;
        s.focusable = true;
        // The entry counts as focused when its owner has it as the active (highlighted) action.
        if (auto* menu = qobject_cast<QMenu*>(owner_))
            s.focused = menu->activeAction() == action_;
        else if (auto* bar = qobject_cast<QMenuBar*>(owner_))
            s.focused = bar->activeAction() == action_;
        return s;
    }

    QStringList actionNames() const override
    {
        if (!action_ || action_->isSeparator() || !action_->isEnabled())
            return {};
        // There is at most one action: entries with a submenu open it and the others are pressed.
        // Separators and disabled entries offer none.
        return {action_->menu() ? showMenuAction() : pressAction()};
    }

    void doAction(const QString& name) override
    {
        if (!action_ || !action_->isEnabled())
            return;
        // Opening selects the entry as its owner's active action rather than triggering it.
        if (name == showMenuAction() && action_->menu()) {
            if (auto* bar = qobject_cast<QMenuBar*>(owner_))
                bar->setActiveAction(action_);
            else if (auto* menu = qobject_cast<QMenu*>(owner_))
                menu->setActiveAction(action_);
        } else if (name == pressAction()) {
            // The owning popup is hidden first, so it is already closed when the command runs.
            if (auto* menu = qobject_cast<QMenu*>(owner_))
                menu->hide();
            action_->trigger();
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QPointer<QWidget> owner_;
    QPointer<QAction> action_;
};

// A tool button with a face that runs its command and an arrow that opens its
// menu.
class DropDownButtonAccessible : public QAccessibleWidget {
  public:
    explicit DropDownButtonAccessible(QToolButton* button) : QAccessibleWidget(button, QAccessible::ButtonDropDown) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            // An accessible name set on the button wins over its caption.
            const QString name = button()->accessibleName();
            return name.isEmpty() ? spokenCaption(button()->text()) : name;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // hasPopup is always set, because the factory makes this interface only for buttons that
        // have a menu in MenuButtonPopup mode.
        s.pressed = button()->isDown();
        s.hasPopup = true;
        return s;
    }

    QStringList actionNames() const override
    {
        if (!button()->isEnabled())
            return {};
        // There are two actions, in this order: press runs the face's command, and show-menu opens
        // the arrow's menu.
        return {pressAction(), showMenuAction()};
    }

    void doAction(const QString& name) override
    {
        if (!button()->isEnabled())
            return;
        if (name == pressAction())
            button()->click();
        else if (name == showMenuAction())
            button()->showMenu();
    }

  private:
    // widget() is the QToolButton passed to the constructor.
    QToolButton* button() const { return static_cast<QToolButton*>(widget()); }
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object)
{
    // Returning nullptr from here leaves the object to Qt's own interfaces.
    if (auto* action = qobject_cast<QAction*>(object)) {
        // The menu or menu bar that asks for its entry shows the action.
        for (QObject* user : action->associatedObjects())
            if (qobject_cast<QMenu*>(user) || qobject_cast<QMenuBar*>(user))
                return new MenuEntryAccessible(static_cast<QWidget*>(user), action);
        // An action shown by neither a menu nor a menu bar, such as one used only by a tool
        // button, gets Qt's default.
        return nullptr;
    }
    // The test runs when the interface is first made. A button whose menu or popup mode is set
    // later keeps Qt's plain interface until remakeAccessibleInterface drops it.
    if (auto* button = qobject_cast<QToolButton*>(object))
        if (button->menu() != nullptr && button->popupMode() == QToolButton::MenuButtonPopup)
            return new DropDownButtonAccessible(button);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    // Later calls return at once, so the factory is installed only once per process.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(accessibleFor);
}

void remakeAccessibleInterface(QObject& object)
{
    // An object with no interface yet has nothing to drop. Otherwise the deletion makes Qt ask the
    // factories again on the next query.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&object))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

QString spokenCaption(QString caption)
{
    // The pattern matches "(&", then any one character other than ")", then ")", as in "(&F)".
    static const QRegularExpression accessKey(QStringLiteral("\\(&[^)]\\)"));
    caption.remove(accessKey);
    // A doubled "&&" stands for a literal "&". It is parked as U+0001 while lone ampersands are
    // removed, then put back, so "Save && Exit" reads "Save & Exit" and "&Open" reads "Open".
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(u'&');
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    // Only three ASCII dots are cut, so "ファイル(&F)..." ends as "ファイル".
    if (caption.endsWith(QLatin1String("...")))
        caption.chop(3);
    return caption;
}

} // namespace platform
