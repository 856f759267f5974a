// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Places top-level windows by their outer frame (title bar and borders
// included), as the programs' forms give Left, Top, Width and Height.
//
// Qt sizes a window by its client area, and the window manager adds its frame
// only after the window is first mapped; until then the frame's size is
// unknown. So a placement is applied when the window is shown (with whatever
// frame is known, none without a window manager) and once more when the
// frame's extents arrive; after that the window is left where the window
// manager and the user put it (maximised, moved). A frame that would not fit
// on the screen's available area is moved just enough to fit (and a resizable
// one made smaller where it is larger than that area). Where the window
// system forbids placing windows (Wayland), positions are left to the
// compositor; sizes still hold.
// GUI thread only.

#include <QMargins>
#include <QRect>

#include <functional>

class QWidget;

namespace platform {

// Given the window's frame margins, returns the outer frame rectangle the window
// is to occupy. The client area is that rectangle minus the margins.
using OuterFrameRule = std::function<QRect(const QWidget& window, const QMargins& frame)>;

// Keeps window at the rule's outer frame from its next showing on.
void placeOuterFrame(QWidget& window, OuterFrameRule rule);

// The outer frame is exactly outer: Left, Top, Width and Height of a form.
void placeOuterFrame(QWidget& window, const QRect& outer);

// The window keeps its client size; its outer frame is centred on owner's outer
// frame (a dialog centred on the main window).
void centreOuterFrameOn(QWidget& window, const QWidget& owner);

// The outer frame of a window with the given client size and frame margins.
QRect outerFrameAround(const QRect& client, const QMargins& frame);

// outer where it lies wholly inside available; otherwise moved just enough to
// fit, and, when resizable, no larger than available. A frame larger than
// available keeps its top left corner on it.
QRect fitOnScreen(const QRect& outer, const QRect& available, bool resizable);

} // namespace platform
