// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/graphics/BmpRleEncoder.h"

#include <algorithm>

namespace graphics {

namespace {

std::uint32_t pixelAt(BmpEncoding encoding, const std::uint8_t* row, int x)
{
    switch (encoding) {
    case BmpEncoding::Rle4:
        return (x % 2 == 0) ? (row[x / 2] >> 4) : (row[x / 2] & 0x0F);
    case BmpEncoding::Rle8:
        return row[x];
    default:
        return row[3 * x] | (std::uint32_t(row[3 * x + 1]) << 8) | (std::uint32_t(row[3 * x + 2]) << 16);
    }
}

class StreamWriter {
  public:
    StreamWriter(BmpEncoding encoding, std::vector<std::uint8_t>& out) : encoding_(encoding), out_(out) {}

    // count (1..255) pixels of one value.
    void run(int count, std::uint32_t value)
    {
        out_.push_back(static_cast<std::uint8_t>(count));
        if (encoding_ == BmpEncoding::Rle4) {
            out_.push_back(static_cast<std::uint8_t>((value << 4) | value));
        } else {
            out_.push_back(static_cast<std::uint8_t>(value));
            if (encoding_ == BmpEncoding::Rle24) {
                out_.push_back(static_cast<std::uint8_t>(value >> 8));
                out_.push_back(static_cast<std::uint8_t>(value >> 16));
            }
        }
    }

    // Pixels [x, x + count) of row as they are, count 3..255, padded to a
    // whole number of 16-bit words.
    void absolute(const std::uint8_t* row, int x, int count)
    {
        out_.push_back(0);
        out_.push_back(static_cast<std::uint8_t>(count));
        const std::size_t start = out_.size();
        if (encoding_ == BmpEncoding::Rle4) {
            for (int k = 0; k < count; k += 2) {
                const std::uint32_t hi = pixelAt(encoding_, row, x + k);
                const std::uint32_t lo = k + 1 < count ? pixelAt(encoding_, row, x + k + 1) : 0;
                out_.push_back(static_cast<std::uint8_t>((hi << 4) | lo));
            }
        } else if (encoding_ == BmpEncoding::Rle8) {
            out_.insert(out_.end(), row + x, row + x + count);
        } else {
            out_.insert(out_.end(), row + 3 * x, row + 3 * (x + count));
        }
        if ((out_.size() - start) % 2 != 0)
            out_.push_back(0);
    }

    void escape(std::uint8_t code)
    {
        out_.push_back(0);
        out_.push_back(code);
    }

  private:
    BmpEncoding encoding_;
    std::vector<std::uint8_t>& out_;
};

// Length of the run of equal pixels starting at x, at most 255.
int runLength(BmpEncoding encoding, const std::uint8_t* row, int x, int width)
{
    const std::uint32_t value = pixelAt(encoding, row, x);
    int n = 1;
    while (x + n < width && n < 255 && pixelAt(encoding, row, x + n) == value)
        ++n;
    return n;
}

void encodeRow(StreamWriter& out, BmpEncoding encoding, const std::uint8_t* row, int width)
{
    constexpr int kWorthARun = 3; // shorter repeats stay inside a literal stretch
    int x = 0;
    while (x < width) {
        const int run = runLength(encoding, row, x, width);
        if (run >= kWorthARun || width - x < kWorthARun) {
            out.run(run, pixelAt(encoding, row, x));
            x += run;
            continue;
        }
        // A literal stretch up to the next run worth its own code.
        int end = x + run;
        while (end < width && end - x < 255) {
            const int next = runLength(encoding, row, end, width);
            if (next >= kWorthARun)
                break;
            end = std::min({end + next, width, x + 255});
        }
        const int count = end - x;
        if (count >= kWorthARun) {
            out.absolute(row, x, count);
        } else {
            for (int k = 0; k < count; ++k) // 1 or 2 pixels: an absolute run needs 3
                out.run(1, pixelAt(encoding, row, x + k));
        }
        x = end;
    }
}

} // namespace

std::vector<std::uint8_t> encodeRle(const Bitmap& bitmap, BmpEncoding encoding)
{
    std::vector<std::uint8_t> stream;
    StreamWriter out(encoding, stream);
    for (int r = 0; r < bitmap.height(); ++r) {
        encodeRow(out, encoding, bitmap.row(bitmap.height() - 1 - r).data(), bitmap.width());
        if (r + 1 < bitmap.height())
            out.escape(0);
    }
    out.escape(1);
    return stream;
}

} // namespace graphics
