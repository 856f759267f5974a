#include "tonsaxp/PictureFile.h"

#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/Errors.h"
#include "engine/batch/PathParts.h"

namespace tonsaxp {

graphics::Bitmap loadPicture(const QString& path)
{
    const std::string name = path.toStdString();
    if (!batch::hasBmpExtension(name))
        throw graphics::EInvalidGraphic("不明な画像ファイルの拡張子です (" + batch::extensionPart(name) + ")");
    return graphics::loadBmpFile(name);
}

void savePicture(const graphics::Bitmap& bitmap, const QString& path)
{
    graphics::saveBmpFile(bitmap, path.toStdString());
}

} // namespace tonsaxp
