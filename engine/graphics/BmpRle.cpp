// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/graphics/BmpRle.h"

#include <algorithm>

namespace graphics {

namespace {

// Writes pixel values into one row of the bitmap at its own depth.
class RowWriter {
  public:
    RowWriter(BmpEncoding encoding, std::uint8_t* row, std::vector<bool>::iterator written)
        : encoding_(encoding), row_(row), written_(written)
    {
    }

    void put(int x, std::uint32_t value) const
    {
        // The flag is set before the pixel is stored. x must be below the width, so every caller
        // clips its runs to the width first.
        written_[x] = true;
        switch (encoding_) {
        case BmpEncoding::Rle4: {
            std::uint8_t& byte = row_[x / 2];
            // In RLE4, an even x fills the high nibble and an odd x fills the low nibble, and the
            // other nibble is kept. For example, x = 3 changes only the low nibble of byte 1.
            byte = (x % 2 == 0) ? static_cast<std::uint8_t>((byte & 0x0F) | (value << 4))
                                : static_cast<std::uint8_t>((byte & 0xF0) | (value & 0x0F));
            break;
        }
        case BmpEncoding::Rle8:
            row_[x] = static_cast<std::uint8_t>(value);
            break;
        default:
            // RLE24 stores three bytes per pixel, taking the low byte of value first.
            row_[3 * x] = static_cast<std::uint8_t>(value);
            row_[3 * x + 1] = static_cast<std::uint8_t>(value >> 8);
            row_[3 * x + 2] = static_cast<std::uint8_t>(value >> 16);
            break;
        }
    }

  private:
    BmpEncoding encoding_;
    std::uint8_t* row_;
    std::vector<bool>::iterator written_;
};

// This is the byte length of an absolute run before its padding to an even length. RLE4 rounds up,
// so 5 pixels take 3 bytes.
std::size_t bytesPerAbsoluteRun(BmpEncoding encoding, std::size_t pixels)
{
    switch (encoding) {
    case BmpEncoding::Rle4:
        return (pixels + 1) / 2;
    case BmpEncoding::Rle8:
        return pixels;
    default:
        return 3 * pixels;
    }
}

// Value of pixel k of an absolute run starting at data.
std::uint32_t absolutePixel(BmpEncoding encoding, const std::uint8_t* data, std::size_t k)
{
    switch (encoding) {
    case BmpEncoding::Rle4:
        return (k % 2 == 0) ? (data[k / 2] >> 4) : (data[k / 2] & 0x0F);
    case BmpEncoding::Rle8:
        return data[k];
    default:
        return data[3 * k] | (std::uint32_t(data[3 * k + 1]) << 8) | (std::uint32_t(data[3 * k + 2]) << 16);
    }
}

} // namespace

RleSkippedPixels decodeRle(std::span<const std::uint8_t> stream, BmpEncoding encoding, Bitmap& bitmap)
{
    const int width = bitmap.width();
    const int height = bitmap.height();
    // There is one flag per pixel, in top-down order, the same layout that RleSkippedPixels
    // reports.
    std::vector<bool> written(std::size_t(width) * std::size_t(height), false);
    const std::uint8_t* s = stream.data();
    const std::size_t n = stream.size();
    std::size_t i = 0;
    int x = 0;
    int r = 0; // row counted from the bottom
    // This maps a row counted from the bottom to bitmap row y, with height 10 and fromBottom 0
    // giving y = 9. It is only called inside the loop, where r is below the height.
    const auto rowAt = [&](int fromBottom) {
        const int y = height - 1 - fromBottom;
        return RowWriter(encoding, bitmap.row(y).data(),
                         written.begin() + static_cast<std::ptrdiff_t>(std::size_t(y) * std::size_t(width)));
    };

    // The loop ends once rows run out or fewer than two bytes remain. A lone trailing byte is
    // ignored.
    while (r < height && i + 2 <= n) {
        const std::uint8_t count = s[i];
        const std::uint8_t code = s[i + 1];
        i += 2;
        if (count > 0) {
            // Encoded run: RLE4 alternates the two nibbles of code; RLE24 carries a colour.
            std::uint32_t value = code;
            if (encoding == BmpEncoding::Rle24) {
                if (i + 2 > n)
                    break;
                value |= (std::uint32_t(s[i]) << 8) | (std::uint32_t(s[i + 1]) << 16);
                i += 2;
            }
            // The run is clipped to the row. A count of 10 at x = 250 with width 256 writes 6
            // pixels.
            const int end = std::min(width, x + count);
            const RowWriter row = rowAt(r);
            for (int k = 0; x + k < end; ++k) {
                // For RLE4, code 0x12 with count 3 gives pixels 1, 2, 1.
                const std::uint32_t v =
                    encoding == BmpEncoding::Rle4 ? ((k % 2 == 0) ? (value >> 4) : (value & 0x0F)) : value;
                row.put(x + k, v);
            }
            x = std::min(width, x + count);
        } else if (code == 0) { // end of line
            x = 0;
            ++r;
        } else if (code == 1) { // end of bitmap
            break;
        } else if (code == 2) { // delta: move right and up
            if (i + 2 > n)
                break;
            x = std::min(width, x + s[i]);
            // A delta may push r past the height, and the loop condition then ends decoding.
            r += s[i + 1];
            i += 2;
        } else { // absolute run of code pixels, padded to an even number of bytes
            const std::size_t bytes = bytesPerAbsoluteRun(encoding, code);
            // A cut-off run decodes only the pixels its remaining bytes hold. For RLE24, 7 bytes
            // give 2 pixels.
            const std::size_t present = std::min(bytes, n - i);
            const std::size_t pixels = encoding == BmpEncoding::Rle4 ? std::min<std::size_t>(code, present * 2)
                                                                     : present / bytesPerAbsoluteRun(encoding, 1);
            const RowWriter row = rowAt(r);
            for (std::size_t k = 0; k < pixels && x + static_cast<int>(k) < width; ++k)
                row.put(x + static_cast<int>(k), absolutePixel(encoding, s + i, k));
            // x advances by the full count even when bytes were missing, and it is clipped to the
            // width.
            x = static_cast<int>(std::min<std::size_t>(width, x + std::size_t(code)));
            // The run is skipped along with its padding byte, so 5 data bytes advance i by 6.
            i += bytes + (bytes % 2);
        }
    }
    if (std::find(written.begin(), written.end(), false) == written.end())
        return {};
    // Flipping turns the written flags into skipped flags.
    written.flip();
    return written;
}

} // namespace graphics
