// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dialogs/DialogHooks.h"

#include <QColorDialog>
#include <QFileDialog>

namespace platform {

namespace {

// Function-local statics: one hook per program run, created on first use.
FileDialogHook& fileHook()
{
    static FileDialogHook hook;
    return hook;
}

ColorDialogHook& colorHook()
{
    static ColorDialogHook hook;
    return hook;
}

} // namespace

void setFileDialogHook(FileDialogHook hook)
{
    fileHook() = std::move(hook);
}

void setColorDialogHook(ColorDialogHook hook)
{
    colorHook() = std::move(hook);
}

// A non-empty hook replaces exec() entirely and its return value is the confirm result; otherwise
// only Accepted counts as confirmed.
bool runDialog(QFileDialog& dialog)
{
    if (fileHook())
        return fileHook()(dialog);
    return dialog.exec() == QDialog::Accepted;
}

bool runDialog(QColorDialog& dialog)
{
    if (colorHook())
        return colorHook()(dialog);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace platform
