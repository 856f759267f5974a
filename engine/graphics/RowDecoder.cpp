// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/graphics/RowDecoder.h"

#include <cstring>

namespace graphics {

// The masks are kept as ChannelFields for the 16- and 32-bit field kinds; the other kinds do not
// use them.
RowDecoder::RowDecoder(const Bitmap& src, bool manyPixels)
    : src_(src), depth_(src.bitsPerPixel()), red_(src.masks().red), green_(src.masks().green), blue_(src.masks().blue)
{
    switch (depth_) {
    case 24:
        kind_ = Kind::Bgr24;
        break;
    case 32:
        // 32-bit pixels with the 8-8-8 masks are copied byte by byte; any other masks go through
        // the fields.
        kind_ = src.masks().red == kMasks888.red && src.masks().green == kMasks888.green &&
                        src.masks().blue == kMasks888.blue
                    ? Kind::Bgrx32
                    : Kind::Fields32;
        break;
    case 16:
        kind_ = Kind::Fields16;
        // One entry per possible 16-bit value holds the finished B | G << 8 | R << 16, so each
        // pixel takes a single lookup; without the table, decode converts every pixel through the
        // fields.
        if (manyPixels) {
            lut16_.resize(65536);
            for (std::uint32_t v = 0; v < 65536; ++v)
                lut16_[v] =
                    blue_.toByte(v) | (std::uint32_t(green_.toByte(v)) << 8) | (std::uint32_t(red_.toByte(v)) << 16);
        }
        break;
    default: {
        kind_ = Kind::Indexed;
        // One B, G, R triple for each index the depth allows, e.g. 16 triples at 4 bits; entries a
        // short palette lacks stay 0, so a stored index never reads past the table.
        paletteBgr_.assign(std::size_t(3) << depth_, 0);
        const auto& palette = src.palette();
        // A palette longer than the depth allows is cut to 2^depth entries.
        for (std::size_t i = 0; i < palette.size() && i < (std::size_t(1) << depth_); ++i) {
            paletteBgr_[3 * i] = palette[i].blue;
            paletteBgr_[3 * i + 1] = palette[i].green;
            paletteBgr_[3 * i + 2] = palette[i].red;
        }
        break;
    }
    }
}

const std::uint8_t* RowDecoder::decode(int y, int x, int count, std::uint8_t* out) const
{
    const std::uint8_t* row = src_.row(y).data();
    switch (kind_) {
    case Kind::Bgr24:
        // 24-bit rows already are B, G, R, so the row itself is returned and buffer is left
        // untouched.
        return row + 3 * std::size_t(x);
    case Kind::Bgrx32: {
        const std::uint8_t* p = row + 4 * std::size_t(x);
        for (int i = 0; i < count; ++i, p += 4) {
            out[3 * i] = p[0];
            out[3 * i + 1] = p[1];
            out[3 * i + 2] = p[2];
        }
        return out;
    }
    case Kind::Fields32: {
        const std::uint8_t* p = row + 4 * std::size_t(x);
        for (int i = 0; i < count; ++i, p += 4) {
            // The 32-bit pixel is assembled little-endian, whatever the host's byte order.
            const std::uint32_t v =
                p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
            out[3 * i] = blue_.toByte(v);
            out[3 * i + 1] = green_.toByte(v);
            out[3 * i + 2] = red_.toByte(v);
        }
        return out;
    }
    case Kind::Fields16: {
        const std::uint8_t* p = row + 2 * std::size_t(x);
        for (int i = 0; i < count; ++i, p += 2) {
            const std::uint32_t v = p[0] | (std::uint32_t(p[1]) << 8);
            if (!lut16_.empty()) {
                const std::uint32_t c = lut16_[v];
                out[3 * i] = static_cast<std::uint8_t>(c);
                out[3 * i + 1] = static_cast<std::uint8_t>(c >> 8);
                out[3 * i + 2] = static_cast<std::uint8_t>(c >> 16);
            } else {
                out[3 * i] = blue_.toByte(v);
                out[3 * i + 1] = green_.toByte(v);
                out[3 * i + 2] = red_.toByte(v);
            }
        }
        return out;
    }
    case Kind::Indexed: {
        if (depth_ == 8) {
            const std::uint8_t* p = row + x;
            for (int i = 0; i < count; ++i) {
                const std::uint8_t* e = paletteBgr_.data() + 3 * std::size_t(p[i]);
                out[3 * i] = e[0];
                out[3 * i + 1] = e[1];
                out[3 * i + 2] = e[2];
            }
            return out;
        }
        // Sub-byte pixels are packed from the high bits down. Example: depth 4, px 5 gives perByte
        // 2, byte 2, shift (2 − 1 − 1) × 4 = 0, the low nibble; at 1 bit, pixel 3 of a byte sits
        // at shift 4.
        const int perByte = 8 / depth_;
        const unsigned mask = (1u << depth_) - 1u;
        for (int i = 0; i < count; ++i) {
            const int px = x + i;
            const int shift = (perByte - 1 - px % perByte) * depth_;
            const unsigned index = (row[px / perByte] >> shift) & mask;
            std::memcpy(out + 3 * i, paletteBgr_.data() + 3 * index, 3);
        }
        return out;
    }
    }
    // Reached by no Kind; it keeps every path returning a value.
    return out;
}

} // namespace graphics
