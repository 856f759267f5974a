#include "platform/qt/BitmapImage.h"

#include <cstring>

namespace platform {

QImage toQImage(const graphics::Bitmap& bitmap)
{
    QImage image(bitmap.width(), bitmap.height(), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    const int w = bitmap.width();
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::uint8_t* in = bitmap.row(y).data();
        switch (bitmap.bitsPerPixel()) {
        case 24:
            for (int x = 0; x < w; ++x)
                out[x] = qRgb(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
            break;
        case 32:
            if (bitmap.masks() == graphics::kMasks888) {
                for (int x = 0; x < w; ++x)
                    out[x] = qRgb(in[4 * x + 2], in[4 * x + 1], in[4 * x]);
                break;
            }
            [[fallthrough]];
        default:
            for (int x = 0; x < w; ++x) {
                const graphics::TColor c = bitmap.pixel(x, y);
                out[x] = qRgb(graphics::redOf(c), graphics::greenOf(c), graphics::blueOf(c));
            }
            break;
        }
    }
    return image;
}

graphics::Bitmap fromQImage(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    graphics::Bitmap bitmap(rgb.width(), rgb.height(), graphics::PixelFormat::Device);
    const auto bytes = static_cast<std::size_t>(rgb.width()) * 4;
    for (int y = 0; y < rgb.height(); ++y) {
        std::uint8_t* out = bitmap.row(y).data();
        std::memcpy(out, rgb.constScanLine(y), bytes);
        for (int x = 0; x < rgb.width(); ++x)
            out[4 * x + 3] = 0;
    }
    return bitmap;
}

} // namespace platform
