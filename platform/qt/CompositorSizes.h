// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Top-level windows take the sizes a Wayland compositor gives them. The
// protocol requires a maximised window to take exactly the size the compositor
// configured, and weston ends a client that commits another one ("xdg_surface
// geometry ... does not match the configured maximized state"). Qt 6.4's
// Wayland plugin holds a window to its minimum and maximum size even then, so a
// fixed-size dialog maximised from its title bar or by a compositor key ended
// the program. On Wayland the window system is therefore never told a window's
// limits: each window keeps to its own limits in its normal state, and a window
// that cannot be resized goes back from maximised or full screen to its own
// size. GUI thread only.

#include <QEvent>

class QWidget;

namespace platform {

// Run by the application object after each event delivered to a top-level
// widget on Wayland: events that may have given the window new limits, a new
// size or a new state. fromWindowSystem: the event came from the compositor
// (a spontaneous event), not from the program.
void followCompositorSizes(QWidget& widget, QEvent::Type delivered, bool fromWindowSystem);

// True when the window's own limits allow one size only.
bool hasFixedSize(const QWidget& window);

} // namespace platform
