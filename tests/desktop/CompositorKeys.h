// SPDX-License-Identifier: GPL-2.0-or-later
// Makes a headless compositor itself ask a window to change its state, as its
// own keys do for a user. Headless compositors have no keyboard of their own:
// mutter takes keys from a remote-desktop session on the session bus, which
// lives as long as the connection that made it (this object's); KWin runs its
// shortcuts' actions when asked through its global-shortcut service.
// GUI thread only (QtDBus calls are synchronous here).
#pragma once

#include <QString>
#include <QtDBus/QDBusConnection>

namespace desktoptest {

class MutterKeyboard {
  public:
    // Opens the remote-desktop session; false with *error set when mutter
    // does not offer one.
    bool start(QString* error);
    // Presses the modifiers and the key of COMBO in order and releases them in
    // reverse; false with *error set on an unknown key name or a refused call.
    bool press(const QString& combo, QString* error);

  private:
    bool notifyKeysym(unsigned keysym, bool pressed, QString* error);

    QString session_;
};

class KWinShortcuts {
  public:
    // Runs the action of KWin's shortcut NAME ("Window Maximize") on the
    // active window; false with *error set when KWin refuses.
    static bool invoke(const QString& name, QString* error);
};

// The X keysym of one key name of a combination ("alt", "F10", "m"); 0 when
// unknown.
unsigned keysymFor(const QString& name);

} // namespace desktoptest
