// SPDX-License-Identifier: GPL-2.0-or-later
#include "mirel/RegionImage.h"

namespace mirel {

QImage regionImage(const graphics::Bitmap& bitmap, const QRect& region)
{
    // Only the overlap with the bitmap is converted. A region from (-10, -10) of 50 x 50 on a 20 x
    // 20 bitmap becomes (0, 0, 20, 20), and a region wholly outside gives a null image.
    const QRect area = region.intersected(QRect(0, 0, bitmap.width(), bitmap.height()));
    if (area.isEmpty())
        return QImage();
    QImage image(area.size(), QImage::Format_RGB32);
    // Fast path: 32-bit rows with 8-8-8 masks are read byte by byte as blue, green, red. Every
    // other format goes through pixel() one pixel at a time.
    const bool deviceLayout = bitmap.bitsPerPixel() == 32 && bitmap.masks() == graphics::kMasks888;
    for (int y = 0; y < area.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        const int sy = area.top() + y;
        if (deviceLayout) {
            const std::uint8_t* in = bitmap.row(sy).data() + 4 * area.left();
            for (int x = 0; x < area.width(); ++x)
                out[x] = qRgb(in[4 * x + 2], in[4 * x + 1], in[4 * x]);
            continue;
        }
        for (int x = 0; x < area.width(); ++x) {
            const graphics::TColor c = bitmap.pixel(area.left() + x, sy);
            out[x] = qRgb(graphics::redOf(c), graphics::greenOf(c), graphics::blueOf(c));
        }
    }
    return image;
}

} // namespace mirel
