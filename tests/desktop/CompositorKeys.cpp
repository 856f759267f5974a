// SPDX-License-Identifier: GPL-2.0-or-later
#include "CompositorKeys.h"

#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusReply>

#include <vector>

namespace desktoptest {

namespace {

const QString kService = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString kSessionInterface = QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session");

// Turns a reply into the boolean the callers return: any reply that is not an error message counts
// as success. On an error, *error becomes WHAT, a colon and the bus's message, so error must point
// at a QString.
bool succeeded(const QDBusMessage& reply, const QString& what, QString* error)
{
    if (reply.type() != QDBusMessage::ErrorMessage)
        return true;
    *error = what + QStringLiteral(": ") + reply.errorMessage();
    return false;
}

} // namespace

// Named keys must match exactly and case-sensitively, so "Shift" or "up" are not found in the
// table and end at 0.
unsigned keysymFor(const QString& name)
{
    static const std::vector<std::pair<QString, unsigned>> named{
        {QStringLiteral("shift"), 0xffe1},  {QStringLiteral("ctrl"), 0xffe3}, {QStringLiteral("alt"), 0xffe9},
        {QStringLiteral("super"), 0xffeb},  {QStringLiteral("Up"), 0xff52},   {QStringLiteral("Down"), 0xff54},
        {QStringLiteral("Escape"), 0xff1b}, {QStringLiteral("Return"), 0xff0d},
    };
    for (const auto& [key, keysym] : named)
        if (key == name)
            return keysym;
    bool number = false;
    // A lone "F" is too short for this branch and ends in the one-character case below, giving the
    // keysym of "f". "F13" or "Fx" pass this test but fail the number check, so they return 0.
    // Example: "F10" gives 0xffbe + 9.
    if (name.size() >= 2 && name.front() == QLatin1Char('F')) {
        const int function = name.mid(1).toInt(&number);
        if (number && function >= 1 && function <= 12)
            return 0xffbe + unsigned(function - 1); // XK_F1 onwards
    }
    // Latin letters and digits are their own keysyms.
    if (name.size() == 1 && name.front().unicode() < 0x80 && name.front().isLetterOrNumber())
        return name.front().toLower().unicode();
    return 0;
}

// press can only work after this has succeeded, because every key call is sent to the session path
// stored here.
bool MutterKeyboard::start(QString* error)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusReply<QDBusObjectPath> created = bus.call(QDBusMessage::createMethodCall(
        kService, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), kService, QStringLiteral("CreateSession")));
    if (!created.isValid()) {
        *error = QStringLiteral("mutter's remote-desktop session: ") + created.error().message();
        return false;
    }
    // The path is stored before Start is called, so session_ is already set even when Start fails.
    session_ = created.value().path();
    return succeeded(bus.call(QDBusMessage::createMethodCall(kService, session_, kSessionInterface,
                                                             QStringLiteral("Start"))),
                     QStringLiteral("starting mutter's remote-desktop session"), error);
}

bool MutterKeyboard::notifyKeysym(unsigned keysym, bool pressed, QString* error)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, session_, kSessionInterface, QStringLiteral("NotifyKeyboardKeysym"));
    // QtDBus marshals the unsigned keysym as a 32-bit unsigned integer and pressed as a D-Bus
    // boolean.
    call << keysym << pressed;
    return succeeded(QDBusConnection::sessionBus().call(call), QStringLiteral("a key for mutter"), error);
}

bool MutterKeyboard::press(const QString& combo, QString* error)
{
    std::vector<unsigned> keys;
    // Every name is resolved before any key is sent. Example: "ctrl+alt+Up" yields three keysyms,
    // while "ctrl++" splits into "ctrl", "" and "", and fails on the first empty name.
    for (const QString& name : combo.split(QLatin1Char('+'))) {
        const unsigned keysym = keysymFor(name);
        if (keysym == 0) {
            *error = QStringLiteral("unknown key ") + name;
            return false;
        }
        keys.push_back(keysym);
    }
    // Keys go down in combo order and come up in reverse. So for "alt+F10", alt is held while F10
    // goes down and comes up again.
    for (unsigned keysym : keys)
        if (!notifyKeysym(keysym, true, error))
            return false;
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        if (!notifyKeysym(*key, false, error))
            return false;
    return true;
}

// Needs no session, so it is static; the shortcut's display name is the call's only argument.
bool KWinShortcuts::invoke(const QString& name, QString* error)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.kglobalaccel"),
                                                       QStringLiteral("/component/kwin"),
                                                       QStringLiteral("org.kde.kglobalaccel.Component"),
                                                       QStringLiteral("invokeShortcut"));
    call << name;
    // On failure the error reads like "KWin's Window Maximize: " followed by the bus's message.
    return succeeded(QDBusConnection::sessionBus().call(call), QStringLiteral("KWin's ") + name, error);
}

} // namespace desktoptest
