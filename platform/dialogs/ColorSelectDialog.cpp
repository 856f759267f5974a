// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dialogs/ColorSelectDialog.h"

#include "platform/dialogs/DialogHooks.h"
#include "platform/qt/SystemColors.h"

#include <QColorDialog>

#include <array>

namespace platform {

bool ColorSelectDialog::execute(QWidget* parent)
{
    // The 16 custom colours are shared by every colour dialog of the run, so they are saved first
    // to be put back on cancel.
    std::array<QColor, 16> custom;
    for (int i = 0; i < int(custom.size()); ++i)
        custom[std::size_t(i)] = QColorDialog::customColor(i);

    QColorDialog dialog(toQColor(color_), parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    if (!runDialog(dialog)) {
        for (int i = 0; i < int(custom.size()); ++i)
            QColorDialog::setCustomColor(i, custom[std::size_t(i)]);
        return false;
    }
    // Custom colours edited in a confirmed dialog are left as the user set them.
    color_ = fromQColor(dialog.currentColor());
    return true;
}

} // namespace platform
