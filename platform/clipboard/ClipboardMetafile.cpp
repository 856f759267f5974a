// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/clipboard/ClipboardMetafile.h"

#include "platform/clipboard/Clipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>

namespace platform {

// Looks up the same context the QT_TRANSLATE_NOOP marks use, so the marked texts are found; the
// result is UTF-8.
std::string clipboardMessage(const char* source)
{
    return QCoreApplication::translate("platform::Clipboard", source).toStdString();
}

namespace {

// Built once, on the first call.
const QStringList& enhancedTypes()
{
    static const QStringList types{QStringLiteral("image/emf"), QStringLiteral("image/x-emf")};
    return types;
}

const QStringList& windowsTypes()
{
    static const QStringList types{QStringLiteral("image/wmf"), QStringLiteral("image/x-wmf")};
    return types;
}

// Qt's internal image type always counts; any other type must be image/... and match a reader's
// type exactly (case-sensitive, unlike the metafile checks). The reader list is taken once, on the
// first call.
bool isReadableImageType(const QString& format)
{
    if (format == QLatin1String("application/x-qt-image"))
        return true;
    static const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    return format.startsWith(QLatin1String("image/")) && readable.contains(format.toLatin1());
}

// Same failure as in the bitmap clipboard code, but with this file's "cannot open" message.
QClipboard* systemClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        throw EClipboardError(clipboardMessage(kClipboardOpenMessage));
    return clipboard;
}

} // namespace

ClipboardPicture firstPictureOf(const QMimeData* data)
{
    if (data == nullptr)
        return ClipboardPicture::None;
    // The clipboard's format order decides, not the kind: formats [image/png, image/emf] give
    // Bitmap. Metafile types are tested before readability, so image/emf is a metafile even if a
    // reader took it.
    for (const QString& format : data->formats()) {
        if (enhancedTypes().contains(format, Qt::CaseInsensitive))
            return ClipboardPicture::EnhancedMetafile;
        if (windowsTypes().contains(format, Qt::CaseInsensitive))
            return ClipboardPicture::WindowsMetafile;
        if (isReadableImageType(format))
            return ClipboardPicture::Bitmap;
    }
    // Catches images offered without a listed type Qt recognises by name.
    return data->hasImage() ? ClipboardPicture::Bitmap : ClipboardPicture::None;
}

ClipboardPicture firstClipboardPicture()
{
    return firstPictureOf(systemClipboard()->mimeData());
}

std::vector<std::uint8_t> clipboardMetafileBytes(ClipboardPicture kind)
{
    const QMimeData* data = systemClipboard()->mimeData();
    // For None or Bitmap this picks the Windows types, but the guard below skips the search and
    // throws.
    const QStringList& wanted = kind == ClipboardPicture::EnhancedMetafile ? enhancedTypes() : windowsTypes();
    if (data != nullptr && kind != ClipboardPicture::None && kind != ClipboardPicture::Bitmap) {
        for (const QString& format : data->formats()) {
            if (wanted.contains(format, Qt::CaseInsensitive)) {
                // Takes the first match in the clipboard's order, copied into the returned vector.
                const QByteArray bytes = data->data(format);
                return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
            }
        }
    }
    // Also reached when the clipboard holds no data at all.
    throw EClipboardError(clipboardMessage(kInvalidClipboardFormatMessage));
}

void setClipboardMetafile(const std::vector<std::uint8_t>& bytes, ClipboardPicture kind)
{
    const QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    auto* mime = new QMimeData;
    // Sets the same bytes under both type names of the kind, so readers asking for either form
    // find them.
    for (const QString& type : kind == ClipboardPicture::EnhancedMetafile ? enhancedTypes() : windowsTypes())
        mime->setData(type, data);
    systemClipboard()->setMimeData(mime);
}

ClipboardPictureWatch::ClipboardPictureWatch(QObject* parent) : QObject(parent)
{
    // Without a clipboard nothing is connected and offers_ stays false.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &ClipboardPictureWatch::refresh);
    refresh();
}

void ClipboardPictureWatch::refresh()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // Unlike firstClipboardPicture this never throws: no clipboard simply means no picture.
    offers_ = clipboard != nullptr && firstPictureOf(clipboard->mimeData()) != ClipboardPicture::None;
}

} // namespace platform
