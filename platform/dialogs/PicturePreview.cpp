// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dialogs/PicturePreview.h"

#include "engine/metafile/MetafileRender.h"
#include "platform/picture/Picture.h"
#include "platform/qt/BitmapImage.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace platform {

namespace {

constexpr int kPreviewSide = 160; // pixels of the square the picture is fitted into

// Larger files are not read just to preview them.
constexpr qint64 kPreviewMaxBytes = qint64(256) << 20;

QSize fitted(int width, int height)
{
    if (width <= kPreviewSide && height <= kPreviewSide)
        return {width, height};
    const double scale = std::min(double(kPreviewSide) / width, double(kPreviewSide) / height);
    return {std::max(1, int(width * scale)), std::max(1, int(height * scale))};
}

// A metafile is drawn straight at the preview's size: drawing a large one at its
// own size first would keep the dialog waiting.
QImage previewOf(const Picture& picture)
{
    const QSize size = fitted(picture.width(), picture.height());
    if (picture.kind() == Picture::Kind::Metafile)
        return toQImage(metafile::renderMetafile(picture.metafile(), size.width(), size.height()));
    return toQImage(picture.toBitmap()).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

PicturePreview::PicturePreview(QWidget* parent) : QWidget(parent), image_(new QLabel(this)), size_(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    image_->setFixedSize(kPreviewSide, kPreviewSide);
    image_->setAlignment(Qt::AlignCenter);
    image_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    size_->setAlignment(Qt::AlignCenter);
    layout->addWidget(image_);
    layout->addWidget(size_);
    layout->addStretch();
}

void PicturePreview::showFile(const QString& path)
{
    image_->clear();
    size_->clear();
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kPreviewMaxBytes)
        return;
    try {
        Picture picture;
        picture.loadFromFile(path.toStdString());
        if (!picture.hasGraphic() || picture.width() == 0 || picture.height() == 0)
            return;
        image_->setPixmap(QPixmap::fromImage(previewOf(picture)));
        size_->setText(QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height()));
    } catch (const std::exception&) {
        // Not a picture we can read: an empty preview says enough.
    }
}

bool PicturePreview::showsPicture() const
{
    return !image_->pixmap().isNull();
}

PicturePreview* attachPicturePreview(QFileDialog& dialog, const QString& startFile)
{
    auto* preview = new PicturePreview(&dialog);
    preview->setObjectName(QStringLiteral("preview"));
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, &PicturePreview::showFile);
    if (!startFile.isEmpty())
        preview->showFile(QFileInfo(startFile).absoluteFilePath());
    return preview;
}

} // namespace platform
