// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dialogs/PictureFileDialog.h"

#include "platform/dialogs/DialogHooks.h"
#include "platform/dialogs/PicturePreview.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>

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
    if (kind_ == Kind::Open) {
        auto* preview = new PicturePreview(&dialog);
        preview->setObjectName(QStringLiteral("preview"));
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
        QObject::connect(&dialog, &QFileDialog::currentChanged, preview, &PicturePreview::showFile);
        // The file the dialog starts at is selected without a change signal.
        if (!fileName_.isEmpty())
            preview->showFile(QFileInfo(fileName_).absoluteFilePath());
    }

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
