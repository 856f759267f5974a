// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/picture/Picture.h"

#include "engine/bmp/BmpFormat.h"
#include "engine/graphics/Draw.h"
#include "engine/graphics/Errors.h"
#include "engine/metafile/MetafileRender.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/clipboard/ClipboardMetafile.h"
#include "platform/picture/IconImage.h"
#include "platform/picture/PicturePath.h"

#include <QCoreApplication>
#include <cstring>
#include <stdexcept>

namespace platform {

namespace {

// Whole rows can be copied only when both bitmaps store pixels the same way: same depth, same
// channel masks, and at least 16 bits so each pixel fills whole bytes and no palette takes part.
// Packed or palette pictures fall back to graphics::draw.
bool sameLayout(const graphics::Bitmap& a, const graphics::Bitmap& b)
{
    return a.bitsPerPixel() == b.bitsPerPixel() && a.masks() == b.masks() && a.bitsPerPixel() >= 16;
}

// Like graphics::draw, with rows of one layout copied whole: a large picture's
// copy would otherwise convert every pixel one by one.
void drawBitmap(graphics::Bitmap& target, const graphics::Bitmap& source)
{
    if (!sameLayout(target, source)) {
        graphics::draw(target, source, 0, 0);
        return;
    }
    // The copy is clipped to the smaller of both sizes from the top-left corner. A 200 x 30 source
    // on a 100 x 50 32-bit target copies 30 rows of 100 * 4 = 400 bytes each and leaves the
    // target's other rows as they were.
    const int rows = std::min(target.height(), source.height());
    const auto bytes = static_cast<std::size_t>(std::min(target.width(), source.width())) * (source.bitsPerPixel() / 8);
    for (int y = 0; y < rows; ++y)
        std::memcpy(target.row(y).data(), source.row(y).data(), bytes);
}

} // namespace

std::string unknownExtensionMessage(const std::string& extensionWithoutDot)
{
    const std::string pattern =
        QCoreApplication::translate("platform::Picture", kUnknownExtensionMessage).toStdString();
    // The translated pattern is split at its "%s" and the extension is put in its place, so "png"
    // yields the pattern's text with ".png" in it.
    const std::size_t at = pattern.find("%s");
    std::string message(pattern, 0, at);
    message += extensionWithoutDot;
    message.append(pattern, at + 2, std::string::npos);
    return message;
}

Picture::Kind Picture::kind() const
{
    // The variant's index follows the declaration order in Picture.h (monostate, Bitmap, Metafile,
    // Icon). Reordering the alternatives there changes what each index means here.
    switch (graphic_.index()) {
    case 1:
        return Kind::Bitmap;
    case 2:
        return Kind::Metafile;
    case 3:
        return Kind::Icon;
    default:
        return Kind::Empty;
    }
}

int Picture::width() const
{
    if (const auto* b = std::get_if<graphics::Bitmap>(&graphic_))
        return b->width();
    if (const auto* m = std::get_if<metafile::Metafile>(&graphic_))
        return m->width();
    if (const auto* i = std::get_if<Icon>(&graphic_))
        return i->image.width();
    return 0;
}

int Picture::height() const
{
    if (const auto* b = std::get_if<graphics::Bitmap>(&graphic_))
        return b->height();
    if (const auto* m = std::get_if<metafile::Metafile>(&graphic_))
        return m->height();
    if (const auto* i = std::get_if<Icon>(&graphic_))
        return i->image.height();
    return 0;
}

void Picture::loadFromFile(const std::string& path)
{
    // For example, "dir/Photo.BMP" gives ".bmp" and loads as a bitmap, while "notes.txt" is
    // refused with "txt". Each loader runs before graphic_ is assigned, so an exception leaves the
    // old graphic in place.
    const std::string extension = lowerAscii(extensionPart(path));
    if (extension == ".bmp") {
        graphic_ = bmp::format().loadBitmap(path); // by name: content of another format is an invalid bitmap
    } else if (extension == ".emf") {
        graphic_ = metafile::Metafile::loadFile(path, metafile::MetafileKind::Enhanced);
    } else if (extension == ".wmf") {
        graphic_ = metafile::Metafile::loadFile(path, metafile::MetafileKind::Windows);
    } else if (extension == ".ico") {
        graphic_ = Icon{loadIconFile(path)};
    } else {
        // Named without its dot.
        const std::string name =
            extension.empty() ? std::string() : std::string(extension.begin() + 1, extension.end());
        throw graphics::EInvalidGraphic(graphics::TranslatedText{unknownExtensionMessage(name)});
    }
}

void Picture::loadFromClipboard()
{
    // The clipboard data is read and decoded completely before graphic_ changes, so a failed
    // decode leaves the picture as it was.
    switch (firstClipboardPicture()) {
    case ClipboardPicture::Bitmap:
        graphic_ = clipboardBitmap();
        break;
    case ClipboardPicture::EnhancedMetafile:
        graphic_ = metafile::Metafile::fromBytes(clipboardMetafileBytes(ClipboardPicture::EnhancedMetafile),
                                                 metafile::MetafileKind::Enhanced);
        break;
    case ClipboardPicture::WindowsMetafile:
        graphic_ = metafile::Metafile::fromBytes(clipboardMetafileBytes(ClipboardPicture::WindowsMetafile),
                                                 metafile::MetafileKind::Windows);
        break;
    case ClipboardPicture::None:
        throw EClipboardError(kInvalidClipboardFormatMessage);
    }
}

void Picture::assign(graphics::Bitmap bitmap)
{
    graphic_ = std::move(bitmap);
}

void Picture::assign(metafile::Metafile metafile)
{
    graphic_ = std::move(metafile);
}

void Picture::clear()
{
    graphic_ = std::monostate{};
}

const graphics::Bitmap& Picture::bitmap() const
{
    // std::get throws std::bad_variant_access when the picture holds another kind or nothing.
    return std::get<graphics::Bitmap>(graphic_);
}

const metafile::Metafile& Picture::metafile() const
{
    return std::get<metafile::Metafile>(graphic_);
}

graphics::Bitmap Picture::toBitmap() const
{
    // Each call makes a new bitmap: a copy for bitmaps and icons, and a fresh rendering for
    // metafiles.
    if (const auto* b = std::get_if<graphics::Bitmap>(&graphic_))
        return *b;
    if (const auto* m = std::get_if<metafile::Metafile>(&graphic_))
        return metafile::renderMetafile(*m);
    if (const auto* i = std::get_if<Icon>(&graphic_))
        return i->image;
    return graphics::Bitmap();
}

void Picture::drawOn(graphics::Bitmap& target) const
{
    // A held bitmap is drawn straight from storage, without the copy toBitmap would make. An empty
    // picture leaves target untouched.
    if (const auto* b = std::get_if<graphics::Bitmap>(&graphic_))
        drawBitmap(target, *b);
    else if (hasGraphic())
        drawBitmap(target, toBitmap());
}

} // namespace platform
