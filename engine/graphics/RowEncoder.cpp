// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/graphics/RowEncoder.h"

#include <cstring>

namespace graphics {

// Bgr24 and Indexed return early; only the field kinds set up fields, unused bits and tables.
RowEncoder::RowEncoder(Bitmap& dst, bool manyPixels) : dst_(dst), depth_(dst.bitsPerPixel())
{
    const BitMasks& m = dst.masks();
    switch (depth_) {
    case 24:
        kind_ = Kind::Bgr24;
        return;
    case 32:
        // The same split as in the decoder: 8-8-8 masks write bytes directly, any other masks pack
        // through the fields.
        kind_ = m == kMasks888 ? Kind::Bgrx32 : Kind::Fields32;
        break;
    case 16:
        kind_ = Kind::Fields16;
        break;
    default:
        kind_ = Kind::Indexed;
        // The matcher searches the destination's palette; manyPixels turns its cache on.
        matcher_.emplace(dst.palette(), manyPixels);
        return;
    }
    redField_ = ChannelField(m.red);
    greenField_ = ChannelField(m.green);
    blueField_ = ChannelField(m.blue);
    alpha_ = m.alpha;
    // Bits under no mask at all; they are kept from the old pixel when it is written over.
    unused_ = ~(m.red | m.green | m.blue | m.alpha);
    tables_ = manyPixels;
    if (!tables_)
        return;
    // For each of the 256 byte values, each channel's field value is computed once ahead, filled
    // only when manyPixels asked for tables.
    for (unsigned v = 0; v < 256; ++v) {
        red_[v] = redField_.fromByte(static_cast<std::uint8_t>(v));
        green_[v] = greenField_.fromByte(static_cast<std::uint8_t>(v));
        blue_[v] = blueField_.fromByte(static_cast<std::uint8_t>(v));
    }
}

void RowEncoder::encode(int y, int x, int count, const std::uint8_t* bgr)
{
    std::uint8_t* row = dst_.row(y).data();
    switch (kind_) {
    case Kind::Bgr24:
        // The input already has the 24-bit layout, so one copy writes the run.
        std::memcpy(row + 3 * std::size_t(x), bgr, 3 * std::size_t(count));
        return;
    case Kind::Bgrx32: {
        std::uint8_t* p = row + 4 * std::size_t(x);
        for (int i = 0; i < count; ++i, p += 4) {
            p[0] = bgr[3 * i];
            p[1] = bgr[3 * i + 1];
            p[2] = bgr[3 * i + 2]; // the unused fourth byte keeps its value
        }
        return;
    }
    case Kind::Fields32: {
        std::uint8_t* p = row + 4 * std::size_t(x);
        for (int i = 0; i < count; ++i, p += 4) {
            const std::uint32_t old = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                                      (std::uint32_t(p[3]) << 24);
            // old & unused_ carries over only the bits that belong to no mask; the old pixel's
            // red, green, blue and alpha bits are not kept.
            const std::uint32_t v = pack(bgr[3 * i], bgr[3 * i + 1], bgr[3 * i + 2]) | (old & unused_);
            p[0] = static_cast<std::uint8_t>(v);
            p[1] = static_cast<std::uint8_t>(v >> 8);
            p[2] = static_cast<std::uint8_t>(v >> 16);
            p[3] = static_cast<std::uint8_t>(v >> 24);
        }
        return;
    }
    case Kind::Fields16: {
        std::uint8_t* p = row + 2 * std::size_t(x);
        for (int i = 0; i < count; ++i, p += 2) {
            const std::uint32_t old = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8);
            const std::uint32_t v = pack(bgr[3 * i], bgr[3 * i + 1], bgr[3 * i + 2]) | (old & unused_);
            p[0] = static_cast<std::uint8_t>(v);
            p[1] = static_cast<std::uint8_t>(v >> 8);
        }
        return;
    }
    case Kind::Indexed: {
        const int perByte = 8 / depth_;
        const unsigned mask = (1u << depth_) - 1u;
        if (depth_ == 8) {
            // Neighbours often share a colour: ask the matcher only when it changes.
            TColor last = clNone;
            std::uint8_t index = 0;
            for (int i = 0; i < count; ++i) {
                const TColor c = rgb(bgr[3 * i + 2], bgr[3 * i + 1], bgr[3 * i]);
                if (c != last) {
                    last = c;
                    index = static_cast<std::uint8_t>(matcher_->indexOf(c));
                }
                row[x + i] = index;
            }
            return;
        }
        for (int i = 0; i < count; ++i) {
            const TColor c = rgb(bgr[3 * i + 2], bgr[3 * i + 1], bgr[3 * i]);
            // & mask keeps the index within the pixel's bits, so it cannot spill into a
            // neighbour's.
            const unsigned index = matcher_->indexOf(c) & mask;
            const int px = x + i;
            const int shift = (perByte - 1 - px % perByte) * depth_;
            std::uint8_t& byte = row[px / perByte];
            // The pixel's bits are cleared and then set, keeping the neighbours that share the
            // byte. Example: depth 1, px 10 gives perByte 8, byte 1, shift 7 − 2 = 5.
            byte = static_cast<std::uint8_t>((byte & ~(mask << shift)) | (index << shift));
        }
        return;
    }
    }
}

} // namespace graphics
