// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the desktop's window system lets a program do with its own windows, and
// sending window changes to it at once. GUI thread only.
//
// X11 (with or without a window manager) honours whole-window opacity and
// positions a program asks for. Wayland does neither: a client cannot place its
// top-level windows nor set their opacity, and Qt's Wayland plugin warns on
// stderr when asked to; there windows appear where the compositor puts them and
// are always opaque.

#include <QMargins>

#include <optional>

class QWidget;
struct xcb_connection_t;

namespace platform {

// True when the program's windows are on a Wayland compositor.
bool windowSystemIsWayland();

// True when setting a window's opacity changes what the user sees.
bool windowOpacityShown();

// True when moving a top-level window places it on the screen.
bool windowPlacementAllowed();

// Sets the window's whole-window opacity (0..1) and delivers it to the display
// server before returning, so a compositor shows each step of a fade even while
// the GUI thread runs no event loop. Does nothing where opacity is not shown.
void showWindowOpacity(QWidget& window, double level);

// Sends every request buffered for the display server now. Qt's X11 plugin
// otherwise sends window property changes only when its event loop next reads
// from the server, which a timer tick does not do.
void flushWindowSystem();

// The connection to the X server when the program runs on Qt's X11 platform
// (xcb), else null.
xcb_connection_t* x11Connection();

// The frame the window manager will put around window (left, top, right,
// bottom), asked for before the window is first mapped (EWMH
// _NET_REQUEST_FRAME_EXTENTS), waiting briefly for the answer. Nothing where
// no X11 window manager answers.
std::optional<QMargins> requestFrameExtents(QWidget& window);

} // namespace platform
