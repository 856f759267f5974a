// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/picture/IconImage.h"

#include "engine/graphics/Errors.h"
#include "engine/graphics/ReadFile.h"
#include "platform/qt/BitmapImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace platform {

namespace {

constexpr std::size_t kIconDirSize = 6; // reserved, type, count

// The header fields are little-endian words: reserved must be 0, type must be 1 (2 would be a
// cursor), and the count must be nonzero.
bool looksLikeIcon(std::span<const std::uint8_t> b)
{
    // ICONDIR: reserved 0, type 1 (icon), at least one entry.
    return b.size() >= kIconDirSize && b[0] == 0 && b[1] == 0 && b[2] == 1 && b[3] == 0 && (b[4] | b[5]) != 0;
}

std::string invalidIconMessage()
{
    return QCoreApplication::translate("platform::Picture", kInvalidIconMessage).toStdString();
}

} // namespace

graphics::Bitmap loadIconFile(const std::string& path)
{
    // Gives readCheckedFile the same header test that decodeIcon uses, so a file that fails it
    // throws the same invalid-icon error.
    const auto checkHead = [](std::span<const std::uint8_t> head) {
        if (!looksLikeIcon(head))
            throw graphics::EInvalidGraphic(graphics::TranslatedText{invalidIconMessage()});
    };
    return decodeIcon(graphics::readCheckedFile(path, kIconDirSize, checkHead, kMaxIconFileBytes));
}

graphics::Bitmap decodeIcon(std::span<const std::uint8_t> bytes)
{
    // Checked again because the bytes may come from any caller, not only from loadIconFile.
    if (!looksLikeIcon(bytes))
        throw graphics::EInvalidGraphic(graphics::TranslatedText{invalidIconMessage()});
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "ico");
    // Qt's ico reader decodes the data; a null image means it could not.
    QImage icon = reader.read();
    if (icon.isNull())
        throw graphics::EInvalidGraphic(graphics::TranslatedText{invalidIconMessage()});

    // Drawing onto opaque white makes the transparent parts of the icon show white, so the
    // returned bitmap carries no transparency.
    QImage onWhite(icon.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter painter(&onWhite);
    painter.drawImage(0, 0, icon);
    // Painting ends before the image is converted.
    painter.end();
    return fromQImage(onWhite);
}

} // namespace platform
