// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/clipboard/Clipboard.h"
#include "platform/clipboard/ClipboardMetafile.h"

#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/Errors.h"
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
        throw EClipboardError(clipboardMessage(QT_TRANSLATE_NOOP("platform::Clipboard", "クリップボードを開けません")));
    return clipboard;
}

// The bitmap's colours as an image that owns its memory. The 24-bit and plain
// 32-bit layouts are Qt's BGR888 and RGB32 byte orders, so Qt's own (vectorised)
// conversion copies them; other layouts go through the general conversion.
QImage imageOf(const graphics::Bitmap& bitmap)
{
    if (bitmap.empty())
        return {};
    const auto stride = qsizetype(bitmap.stride());
    if (bitmap.bitsPerPixel() == 24)
        return QImage(bitmap.data(), bitmap.width(), bitmap.height(), stride, QImage::Format_BGR888)
            .convertToFormat(QImage::Format_RGB32);
    if (bitmap.bitsPerPixel() == 32 && bitmap.masks() == graphics::kMasks888)
        return QImage(bitmap.data(), bitmap.width(), bitmap.height(), stride, QImage::Format_RGB32)
            .convertToFormat(QImage::Format_RGB32)
            .copy();
    return toQImage(bitmap);
}

const QString kImageMime = QStringLiteral("application/x-qt-image"); // what QMimeData::hasImage asks for
// The bitmap as a Windows bitmap file, written by our own encoder: it holds
// every bitmap, one without pixels too, which no image of Qt's can.
const QString kBmpMime = QStringLiteral("image/bmp");

// A bitmap offered on the clipboard and turned into an image only when someone
// pastes it (this program or another), so copying a large picture costs one
// copy of its rows.
class BitmapMimeData : public QMimeData {
public:
    explicit BitmapMimeData(graphics::Bitmap bitmap) : bitmap_(std::move(bitmap)) {}

    // A bitmap without pixels has no image (it would be offered as image
    // types of no bytes): it goes as a bitmap file alone.
    QStringList formats() const override
    {
        return bitmap_.empty() ? QStringList{kBmpMime} : QStringList{kImageMime, kBmpMime};
    }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType) const override
    {
        if (mimeType == kBmpMime) {
            const std::vector<std::uint8_t> bytes = graphics::encodeBmp(bitmap_);
            return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        }
        if (mimeType != kImageMime)
            return {};
        if (image_.isNull() && !bitmap_.empty())
            image_ = imageOf(bitmap_);
        return image_;
    }

private:
    graphics::Bitmap bitmap_;
    mutable QImage image_;
};

} // namespace

bool clipboardHasBitmap()
{
    const QMimeData* data = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->mimeData() : nullptr;
    return data != nullptr && (data->hasImage() || data->hasFormat(kBmpMime));
}

namespace {

// A bitmap file on the clipboard that Qt cannot read as an image: one without
// pixels, which our reader takes (as the empty device-dependent bitmap that a
// clipboard bitmap of no size is).
graphics::Bitmap bitmapFileWithoutPixels(const QMimeData& data)
{
    const QByteArray bytes = data.data(kBmpMime);
    graphics::Bitmap decoded;
    try {
        decoded = graphics::decodeBmp(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
    } catch (const graphics::EInvalidGraphic&) {
        throw EClipboardError(
            clipboardMessage(QT_TRANSLATE_NOOP("platform::Clipboard", "クリップボードのビットマップを読み込めません")));
    }
    if (!decoded.empty())
        throw EClipboardError(
            clipboardMessage(QT_TRANSLATE_NOOP("platform::Clipboard", "クリップボードのビットマップを読み込めません")));
    return graphics::Bitmap();
}

} // namespace

graphics::Bitmap clipboardBitmap()
{
    const QMimeData* data = systemClipboard()->mimeData();
    if (data == nullptr || !clipboardHasBitmap())
        throw EClipboardError(
            clipboardMessage(QT_TRANSLATE_NOOP("platform::Clipboard", "クリップボードにビットマップがありません")));
    const QImage image = data->hasImage() ? qvariant_cast<QImage>(data->imageData()) : QImage();
    if (image.isNull()) {
        if (data->hasFormat(kBmpMime))
            return bitmapFileWithoutPixels(*data);
        throw EClipboardError(
            clipboardMessage(QT_TRANSLATE_NOOP("platform::Clipboard", "クリップボードのビットマップを読み込めません")));
    }
    return fromQImage(image);
}

void setClipboardBitmap(const graphics::Bitmap& bitmap)
{
    systemClipboard()->setMimeData(new BitmapMimeData(bitmap));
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
