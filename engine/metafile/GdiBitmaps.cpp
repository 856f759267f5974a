#include "engine/metafile/GdiBitmaps.h"

#include <algorithm>
#include <cmath>

namespace metafile {

std::optional<DrawingImage> placeBitmap(std::optional<DibPicture> picture, BitmapSource s, const Affine& destination,
                                        std::uint32_t rop)
{
    if (!picture)
        return std::nullopt;
    const double w = picture->width;
    const double h = picture->height;
    s.width = std::abs(s.width);
    s.height = std::abs(s.height);
    if (s.fromBottom && picture->bottomUp)
        s.y = h - s.y - s.height;
    DrawingBox box{s.x, s.y, s.x + s.width, s.y + s.height};
    if (!s.stretched && (box.x0 < 0 || box.y0 < 0 || box.x1 > w || box.y1 > h)) {
        // A copy whose source lies outside the bitmap was sized in the page's
        // units, not the bitmap's pixels: the writer meant the whole bitmap.
        box = {0, 0, w, h};
    } else {
        box = {std::clamp(box.x0, 0.0, w), std::clamp(box.y0, 0.0, h), std::clamp(box.x1, 0.0, w),
               std::clamp(box.y1, 0.0, h)};
    }
    if (box.x1 <= box.x0 || box.y1 <= box.y0)
        return std::nullopt;
    DrawingImage image;
    image.picture = std::move(*picture);
    image.source = box;
    image.toDrawing = destination;
    image.rop = rop;
    return image;
}

} // namespace metafile
