// SPDX-License-Identifier: GPL-2.0-or-later
#include "tonsaxp/PictureFile.h"

#include "engine/batch/PathParts.h"
#include "engine/bmp/BmpFormat.h"
#include "engine/graphics/Errors.h"

#include <QCoreApplication>

namespace tonsaxp {

graphics::Bitmap loadPicture(const QString& path)
{
    const std::string name = path.toStdString();
    // Only the name decides: a path without a bitmap extension is refused before the file is
    // opened, and the message names its extension part.
    if (!batch::hasBmpExtension(name))
        throw graphics::EInvalidGraphic(graphics::TranslatedText{
            QCoreApplication::translate("tonsaxp::PictureFile", "不明な画像ファイルの拡張子です (%1)")
                .arg(QString::fromStdString(batch::extensionPart(name)))
                .toStdString()});
    return bmp::format().loadBitmap(name);
}

void savePicture(const graphics::Bitmap& bitmap, const QString& path)
{
    // Always written as a Windows bitmap, whatever extension the path has.
    bmp::format().saveBitmap(bitmap, path.toStdString());
}

} // namespace tonsaxp
