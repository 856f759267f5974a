// SPDX-License-Identifier: GPL-2.0-or-later
#include "mirel/SaveName.h"

#include "platform/picture/PicturePath.h"

namespace mirel {

QString withBmpExtension(const QString& path)
{
    const std::string utf8 = path.toStdString();
    const std::string extension = platform::extensionPart(utf8);
    // The cut is measured in UTF-8 bytes on both sides. "a/pic.jpg" becomes "a/pic.bmp", and
    // "a/pic" becomes "a/pic.bmp".
    return QString::fromStdString(utf8.substr(0, utf8.size() - extension.size()) + ".bmp");
}

QString fileNamePart(const QString& path)
{
    return QString::fromStdString(platform::fileNamePart(path.toStdString()));
}

} // namespace mirel
