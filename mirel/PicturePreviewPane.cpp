/*
 * Shows a picture file as a small preview in a fixed 160-pixel square, with its pixel size in a
 * label below. showFile clears both labels, loads the file as a platform::Picture, and fills them
 * only when the load gives a graphic with two non-zero sides. showsPicture then reports whether
 * the square holds an image. A metafile is rasterised through SVG straight at the fitted size; any
 * other picture becomes a bitmap that is scaled down smoothly.
 */
#include "mirel/PicturePreviewPane.h"

#include "engine/metafile/MetafileRender.h"
#include "engine/metafile/SvgRaster.h"
#include "platform/picture/Picture.h"
#include "platform/qt/BitmapImage.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace mirel {

namespace {

constexpr int kBox = 160;

// A picture that already fits is kept at its own size and never enlarged. A larger one keeps its
// aspect ratio: 400 x 200 gives a scale of min(0.4, 0.8) = 0.4, so 160 x 80. The max(1, …) keeps a
// thin side visible: 1000 x 2 scales 2 to 0.32, which becomes 1.
QSize fitted(int width, int height)
{
    if (width <= kBox && height <= kBox)
        return {width, height};
    const double scale = std::min(double(kBox) / width, double(kBox) / height);
    return {std::max(1, int(width * scale)), std::max(1, int(height * scale))};
}

// A metafile is drawn straight at the preview's size: drawing a large one at its
// own size first would keep the dialog waiting.
QImage previewOf(const platform::Picture& picture)
{
    const QSize size = fitted(picture.width(), picture.height());
    if (picture.kind() == platform::Picture::Kind::Metafile)
        return platform::toQImage(
            metafile::rasterizeSvg(metafile::metafileToSvg(picture.metafile()), size.width(), size.height()));
    return platform::toQImage(picture.toBitmap()).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

PicturePreviewPane::PicturePreviewPane(QWidget* parent) : QWidget(parent)
{
    image_ = new QLabel;
    image_->setFixedSize(kBox, kBox);
    image_->setAlignment(Qt::AlignCenter);
    image_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    size_ = new QLabel;
    size_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(image_);
    layout->addWidget(size_);
    layout->addStretch();
}

void PicturePreviewPane::showFile(const QString& path)
{
    image_->clear();
    size_->clear();
    // A directory, a missing path or an empty name leaves both labels blank.
    if (!QFileInfo(path).isFile())
        return;
    try {
        platform::Picture picture;
        picture.loadFromFile(path.toStdString());
        // The zero-size check also keeps fitted from dividing by a zero side.
        if (!picture.hasGraphic() || picture.width() == 0 || picture.height() == 0)
            return;
        image_->setPixmap(QPixmap::fromImage(previewOf(picture)));
        size_->setText(QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height()));
    } catch (const std::exception&) {
        // A file that is no readable picture simply has no preview.
    }
}

// True only after showFile set a pixmap, because every call starts by clearing it.
bool PicturePreviewPane::showsPicture() const
{
    return !image_->pixmap().isNull();
}

} // namespace mirel
