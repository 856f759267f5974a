// SPDX-License-Identifier: GPL-2.0-or-later
#include "mirel/PictureDialogs.h"

#include "platform/dialogs/PicturePreview.h"
#include "platform/dialogs/DialogHooks.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace mirel {

// Fields alternate description and patterns, so "All (*.bmp;*.emf)|*.bmp;*.emf" becomes "All
// (*.bmp *.emf)". The i + 1 < size test drops a trailing description that has no patterns.
QStringList nameFiltersOf(const QString& pairs)
{
    const QStringList parts = pairs.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ');
        // Qt reads the patterns from the description's trailing parentheses.
        const qsizetype open = description.lastIndexOf(u'(');
        // The description's own parenthesised list is removed, so the patterns built from the
        // second field appear only once.
        if (open >= 0 && description.endsWith(u')'))
            description = description.left(open).trimmed();
        filters << description + QStringLiteral(" (") + patterns + u')';
    }
    return filters;
}

namespace {

void prepare(QFileDialog& dialog, const QString& fileName, const QString& filter)
{
    // Uses Qt's own dialog widget rather than the platform's, so it looks the same on every
    // system.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilters(nameFiltersOf(filter));
    // Selects the first filter, so the open dialog starts with all three picture types.
    dialog.selectNameFilter(dialog.nameFilters().value(0));
    // With an empty name, the starting folder is left to Qt's default.
    if (!fileName.isEmpty()) {
        const QFileInfo info(fileName);
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    platform::attachPicturePreview(dialog, fileName);
}

// Gives nothing when the user cancels, or when the dialog is accepted with no file or with an
// empty name.
std::optional<QString> chosen(QFileDialog& dialog)
{
    if (!platform::runDialog(dialog))
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    return files.first();
}

} // namespace

std::optional<QString> runOpenPictureDialog(QWidget* parent, const QString& fileName)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    prepare(dialog, fileName, QCoreApplication::translate("mirel::PictureDialogs", kOpenFilter));
    return chosen(dialog);
}

std::optional<QString> runSavePictureDialog(QWidget* parent, const QString& fileName)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    prepare(dialog, fileName, QCoreApplication::translate("mirel::PictureDialogs", kSaveFilter));
    return chosen(dialog);
}

} // namespace mirel
