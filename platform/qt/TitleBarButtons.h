// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The title-bar buttons of a dialog window, as its form's border icons name
// them, told to an X11 window manager through the Motif hints
// (_MOTIF_WM_HINTS). Qt's own hints always allow resizing a window with a
// title bar; a fixed-size dialog's hints must not. GUI thread only.
//
// Window managers differ in how much of these hints they honour: openbox, for
// one, never removes the minimise or close button for a hint (it drops
// maximising and resizing for a fixed-size window by itself).

class QWidget;

namespace platform {

struct TitleBarButtons {
    bool systemMenu = false; // the window menu, and with it the close box
    bool minimise = false;
    bool maximise = false;
};

// From the window's next showing on, asks the window manager for exactly these
// buttons on a fixed-size frame. Does nothing outside X11.
void setTitleBarButtons(QWidget& window, TitleBarButtons buttons);

// The Motif hints' five values for these buttons: flags, functions,
// decorations, input mode, status.
struct MotifHints {
    unsigned flags, functions, decorations, inputMode, status;
};
MotifHints motifHintsFor(TitleBarButtons buttons);

} // namespace platform
