// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/qt/BitmapImage.h"

#include <array>
#include <cstring>

namespace platform {

namespace {

constexpr QRgb opaque(graphics::TColor c)
{
    // qRgb gives full alpha, so every pixel comes out opaque.
    return qRgb(graphics::redOf(c), graphics::greenOf(c), graphics::blueOf(c));
}

// Palette pictures: one table look-up per pixel. Indices past the table read
// black, as Bitmap::pixel() reads them.
void palettedRows(const graphics::Bitmap& bitmap, QImage& image)
{
    std::array<QRgb, 256> table;
    // Entries past the palette stay black, and a palette longer than 256 entries is cut at 256.
    table.fill(qRgb(0, 0, 0));
    const auto& palette = bitmap.palette();
    for (std::size_t i = 0; i < palette.size() && i < table.size(); ++i)
        table[i] = qRgb(palette[i].red, palette[i].green, palette[i].blue);

    const int bpp = bitmap.bitsPerPixel();
    const int perByte = 8 / bpp;
    const unsigned mask = (1u << bpp) - 1u;
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::uint8_t* in = bitmap.row(y).data();
        for (int x = 0; x < bitmap.width(); ++x) {
            // Pixels are packed from the most significant bits. At 4 bits per pixel, x = 3 reads
            // byte 1 with shift (2 - 1 - 1) * 4 = 0, its low nibble; at 1 bit, x = 0 reads bit 7.
            const int shift = (perByte - 1 - x % perByte) * bpp;
            out[x] = table[(in[x / perByte] >> shift) & mask];
        }
    }
}

} // namespace

QImage toQImage(const graphics::Bitmap& bitmap)
{
    const int w = bitmap.width();
    const int h = bitmap.height();
    // An empty bitmap skips this path, which wraps the bitmap's memory. convertToFormat then makes
    // an image of its own, so the result does not point into the bitmap.
    if (bitmap.bitsPerPixel() == 24 && !bitmap.empty()) {
        // Qt's own converter reads B G R rows directly.
        const QImage rows(bitmap.data(), w, h, static_cast<qsizetype>(bitmap.stride()), QImage::Format_BGR888);
        return rows.convertToFormat(QImage::Format_RGB32);
    }
    QImage image(w, h, QImage::Format_RGB32);
    // A zero width or height, or a failed allocation, gives a null QImage, which is returned as
    // is.
    if (image.isNull())
        return image;
    const int bpp = bitmap.bitsPerPixel();
    if (bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8) {
        palettedRows(bitmap, image);
        return image;
    }
    const bool plain32 = bpp == 32 && bitmap.masks() == graphics::kMasks888;
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (plain32) {
            // B G R X in memory is 0xXXRRGGBB read as a word: make X opaque.
            std::memcpy(out, bitmap.row(y).data(), static_cast<std::size_t>(w) * 4);
            for (int x = 0; x < w; ++x)
                out[x] |= 0xFF000000u;
            continue;
        }
        // Other depths and masks, such as 16-bit or 32-bit with other masks, go pixel by pixel
        // through Bitmap::pixel.
        for (int x = 0; x < w; ++x)
            out[x] = opaque(bitmap.pixel(x, y));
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
        // Each Format_RGB32 pixel carries 0xFF in its fourth byte; that byte is cleared so the
        // bitmap's unused fourth byte is 0.
        for (int x = 0; x < rgb.width(); ++x)
            out[4 * x + 3] = 0;
    }
    return bitmap;
}

} // namespace platform
