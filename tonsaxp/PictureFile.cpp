#include "tonsaxp/PictureFile.h"

#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/Errors.h"
#include "tonsaxp/core/PathParts.h"

namespace tonsaxp {

graphics::Bitmap loadPicture(const QString& path)
{
    const std::string name = path.toStdString();
    if (!hasBmpExtension(name))
        throw graphics::EInvalidGraphic("不明な画像ファイルの拡張子です (" + extensionPart(name) + ")");
    return graphics::loadBmpFile(name);
}

void savePicture(const graphics::Bitmap& bitmap, const QString& path)
{
    graphics::saveBmpFile(bitmap, path.toStdString());
}

} // namespace tonsaxp
