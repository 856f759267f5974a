// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/qt/TitleBarButtons.h"

#include "platform/qt/WindowSystem.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// Motif window manager hints (Xm/MwmUtil.h).
constexpr unsigned kHintsFunctions = 1U << 0;
constexpr unsigned kHintsDecorations = 1U << 1;
// Function bits say what the user may do with the window. No resize bit exists here, so no set of
// buttons allows resizing.
constexpr unsigned kFuncMove = 1U << 2;
constexpr unsigned kFuncMinimize = 1U << 3;
constexpr unsigned kFuncMaximize = 1U << 4;
constexpr unsigned kFuncClose = 1U << 5;
// Decoration bits say what the frame draws; border and title are always requested.
constexpr unsigned kDecorBorder = 1U << 1;
constexpr unsigned kDecorTitle = 1U << 3;
constexpr unsigned kDecorMenu = 1U << 4;
constexpr unsigned kDecorMinimize = 1U << 5;
constexpr unsigned kDecorMaximize = 1U << 6;

// With only_if_exists 0 the server creates the atom when it is missing, so XCB_ATOM_NONE comes
// back only when no reply arrives. xcb mallocs the reply, and it is freed here.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// Writes the hints when the window is about to be mapped: after Qt wrote its
// own at creation, before the window manager reads them.
class TitleBarHints : public QObject {
  public:
    TitleBarHints(QWidget& window, TitleBarButtons buttons) : QObject(&window), buttons_(buttons)
    {
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every showing writes the hints again, so they hold after the window is hidden and shown
        // again.
        if (event->type() == QEvent::Show)
            write(*static_cast<QWidget*>(watched));
        return false;
    }

  private:
    void write(QWidget& window) const
    {
        xcb_connection_t* connection = x11Connection();
        if (connection == nullptr)
            return;
        const xcb_atom_t hints = internAtom(connection, "_MOTIF_WM_HINTS");
        if (hints == XCB_ATOM_NONE)
            return;
        const MotifHints h = motifHintsFor(buttons_);
        // Format 32 with length 5 counts 32-bit values, not bytes. The property's type atom is its
        // own name.
        const std::uint32_t values[5] = {h.flags, h.functions, h.decorations, h.inputMode, h.status};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), hints,
                            hints, 32, 5, values);
        xcb_flush(connection);
    }

    TitleBarButtons buttons_;
};

} // namespace

MotifHints motifHintsFor(TitleBarButtons buttons)
{
    // Baseline: movable, with border and title. Each requested button adds both its function and
    // its decoration, so systemMenu alone gives functions kFuncMove | kFuncClose.
    MotifHints h{kHintsFunctions | kHintsDecorations, kFuncMove, kDecorBorder | kDecorTitle, 0, 0};
    if (buttons.systemMenu) {
        h.functions |= kFuncClose;
        h.decorations |= kDecorMenu;
    }
    if (buttons.minimise) {
        h.functions |= kFuncMinimize;
        h.decorations |= kDecorMinimize;
    }
    if (buttons.maximise) {
        h.functions |= kFuncMaximize;
        h.decorations |= kDecorMaximize;
    }
    return h;
}

void setTitleBarButtons(QWidget& window, TitleBarButtons buttons)
{
    // The filter is parented to the window, which deletes it. A second call adds a second filter,
    // and both write.
    new TitleBarHints(window, buttons);
}

} // namespace platform
