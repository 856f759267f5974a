// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/GdiBitmaps.h"

#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/Errors.h"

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
    // Negative sizes count as their magnitude, so a flipped source names the same pixels.
    s.width = std::abs(s.width);
    s.height = std::abs(s.height);
    // Turns a bottom-counted row into a top-counted one for a bottom-up bitmap: with h = 100, y =
    // 10 and height 20, y becomes 70.
    if (s.fromBottom && picture->bottomUp)
        s.y = h - s.y - s.height;
    DrawingBox box{s.x, s.y, s.x + s.width, s.y + s.height};
    // A stretched source that reaches past the bitmap is cut to it instead, in the else branch.
    if (!s.stretched && (box.x0 < 0 || box.y0 < 0 || box.x1 > w || box.y1 > h)) {
        // A copy whose source lies outside the bitmap was sized in the page's
        // units, not the bitmap's pixels: the writer meant the whole bitmap.
        box = {0, 0, w, h};
    } else {
        // Each edge is clamped on its own: with w = 100, x from -5 to 120 becomes 0 to 100.
        box = {std::clamp(box.x0, 0.0, w), std::clamp(box.y0, 0.0, h), std::clamp(box.x1, 0.0, w),
               std::clamp(box.y1, 0.0, h)};
    }
    // A source lying wholly outside the bitmap clamps to zero width or height, and nothing is
    // drawn.
    if (box.x1 <= box.x0 || box.y1 <= box.y0)
        return std::nullopt;
    DrawingImage image;
    image.picture = std::move(*picture);
    image.source = box;
    image.toDrawing = destination;
    image.rop = rop;
    return image;
}

std::optional<DibPicture> resampleNearest(const DibPicture& picture, const DrawingBox& source, int width, int height,
                                          bool mirrorX, bool mirrorY)
{
    constexpr std::int64_t kMaxPixels = std::int64_t(1) << 26;
    // The pixel count is multiplied in 64 bits so that large sizes cannot overflow before the 2^26
    // limit is checked.
    if (picture.mimeType != "image/bmp" || width <= 0 || height <= 0 || std::int64_t(width) * height > kMaxPixels)
        return std::nullopt;
    graphics::Bitmap from;
    try {
        from = graphics::decodeBmp(picture.file);
    } catch (const graphics::GraphicsError&) {
        return std::nullopt;
    }
    graphics::Bitmap to(width, height, graphics::PixelFormat::Bit24);
    // Each output pixel samples its centre: a source 10 wide at width 5 gives step 2, so x = 0
    // reads source x 1, or 9 when mirrored.
    const double stepX = (source.x1 - source.x0) / width;
    const double stepY = (source.y1 - source.y0) / height;
    const int lastX = from.width() - 1;
    const int lastY = from.height() - 1;
    for (int y = 0; y < height; ++y) {
        const int sy = std::clamp(static_cast<int>(source.y0 + ((mirrorY ? height - 1 - y : y) + 0.5) * stepY), 0, lastY);
        std::uint8_t* row = to.row(y).data();
        for (int x = 0; x < width; ++x) {
            const int sx =
                std::clamp(static_cast<int>(source.x0 + ((mirrorX ? width - 1 - x : x) + 0.5) * stepX), 0, lastX);
            const graphics::TColor c = from.pixel(sx, sy);
            // A 24-bit row stores three bytes per pixel, blue first.
            row[3 * x] = graphics::blueOf(c);
            row[3 * x + 1] = graphics::greenOf(c);
            row[3 * x + 2] = graphics::redOf(c);
        }
    }
    DibPicture scaled;
    scaled.file = graphics::encodeBmp(to);
    scaled.mimeType = "image/bmp";
    scaled.width = width;
    scaled.height = height;
    return scaled;
}

} // namespace metafile
