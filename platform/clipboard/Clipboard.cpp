#include "platform/clipboard/Clipboard.h"

#include "platform/qt/BitmapImage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace platform {

namespace {

QClipboard* systemClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        throw EClipboardError("クリップボードを開けません");
    return clipboard;
}

} // namespace

bool clipboardHasBitmap()
{
    const QMimeData* data = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->mimeData() : nullptr;
    return data != nullptr && data->hasImage();
}

graphics::Bitmap clipboardBitmap()
{
    const QMimeData* data = systemClipboard()->mimeData();
    if (data == nullptr || !data->hasImage())
        throw EClipboardError("クリップボードにビットマップがありません");
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull())
        throw EClipboardError("クリップボードのビットマップを読み込めません");
    return fromQImage(image);
}

void setClipboardBitmap(const graphics::Bitmap& bitmap)
{
    const QImage image = toQImage(bitmap);
    if (image.isNull() && !bitmap.empty())
        throw EClipboardError("クリップボードにビットマップを書き込めません");
    systemClipboard()->setImage(image);
}

ClipboardBitmapWatch::ClipboardBitmapWatch(QObject* parent) : QObject(parent)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &ClipboardBitmapWatch::refresh);
    refresh();
}

void ClipboardBitmapWatch::refresh()
{
    offers_ = clipboardHasBitmap();
}

} // namespace platform
