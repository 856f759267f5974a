// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dialogs/PictureFileDialog.h"

#include "platform/dialogs/DialogHooks.h"
#include "platform/dialogs/PicturePreview.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace platform {

QString PictureFileDialog::filter()
{
    return QCoreApplication::translate("platform::PictureFileDialog", "ビットマップ (*.bmp)");
}

PictureFileDialog::PictureFileDialog(Kind kind, QString title) : kind_(kind), title_(std::move(title)) {}

bool PictureFileDialog::execute(QWidget* parent)
{
    QFileDialog dialog(parent, title_);
    // Qt's own dialog, so the preview can sit beside the file list.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setNameFilter(filter());
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    dialog.setSizeGripEnabled(true);
    switch (kind_) {
    case Kind::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // A name that does not exist may be typed; opening it then fails loudly.
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    case Kind::OpenMany:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        break;
    case Kind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        break;
    }
    if (!fileName_.isEmpty()) {
        const QFileInfo info(fileName_);
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    // Every one of them is a picture dialog with a preview.
    attachPicturePreview(dialog, fileName_);

    if (!runDialog(dialog))
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    files_ = chosen;
    fileName_ = chosen.front();
    return true;
}

} // namespace platform
