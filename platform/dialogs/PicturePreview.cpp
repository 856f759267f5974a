#include "platform/dialogs/PicturePreview.h"

#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/Errors.h"
#include "platform/qt/BitmapImage.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace platform {

namespace {

constexpr int kPreviewSide = 160; // pixels of the square the picture is fitted into

// Larger files are not read just to preview them.
constexpr qint64 kPreviewMaxBytes = qint64(256) << 20;

} // namespace

PicturePreview::PicturePreview(QWidget* parent) : QWidget(parent), image_(new QLabel(this)), size_(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    image_->setFixedSize(kPreviewSide, kPreviewSide);
    image_->setAlignment(Qt::AlignCenter);
    image_->setFrameShape(QFrame::StyledPanel);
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
        const graphics::Bitmap bitmap = graphics::loadBmpFile(path.toStdString());
        if (bitmap.empty())
            return;
        const QImage picture = toQImage(bitmap);
        image_->setPixmap(QPixmap::fromImage(
            picture.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        size_->setText(QStringLiteral("%1 x %2").arg(bitmap.width()).arg(bitmap.height()));
    } catch (const graphics::GraphicsError&) {
        // Not a picture we can read: an empty preview says enough.
    }
}

bool PicturePreview::showsPicture() const
{
    return !image_->pixmap().isNull();
}

} // namespace platform
