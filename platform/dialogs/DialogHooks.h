// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where the dialogs of this folder are shown. A program always shows them
// modally; a test installs a hook that gets the fully prepared dialog, fills it
// in (selects files, picks a colour) and says whether the user confirmed,
// without anything appearing on screen. GUI thread only.

#include <functional>

class QColorDialog;
class QFileDialog;

namespace platform {

using FileDialogHook = std::function<bool(QFileDialog&)>;
using ColorDialogHook = std::function<bool(QColorDialog&)>;

// An empty hook restores the real, modal showing.
void setFileDialogHook(FileDialogHook hook);
void setColorDialogHook(ColorDialogHook hook);

// Shows the dialog modally (or hands it to the hook); true when confirmed.
bool runDialog(QFileDialog& dialog);
bool runDialog(QColorDialog& dialog);

} // namespace platform
