// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/qt/DataFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

// Returns the first of two candidate paths that exists, and the first one otherwise, so the result
// is never empty.
QString dataFilePathFrom(const QString& programFolder, const QString& relative)
{
    const QDir folder(programFolder);
    const QString beside = QDir::cleanPath(folder.filePath(relative));
    if (QFileInfo::exists(beside))
        return beside;
    // For program folder /usr/bin and relative help/a.chm, cleanPath turns
    // /usr/bin/../share/tonsa/help/a.chm into /usr/share/tonsa/help/a.chm.
    const QString installed =
        QDir::cleanPath(folder.filePath(QString::fromUtf16(kInstalledDataFolder) + u'/' + relative));
    if (QFileInfo::exists(installed))
        return installed;
    return beside;
}

QString dataFilePath(const QString& relative)
{
    return dataFilePathFrom(QCoreApplication::applicationDirPath(), relative);
}

} // namespace platform
