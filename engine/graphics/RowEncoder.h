// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Stores B, G, R bytes into a run of pixels of one bitmap row in the bitmap's
// own layout: the nearest palette entry for 1/2/4/8 bits, channels rounded to
// their bit fields for 16 and 32 bits. Alpha bits, where a layout has them,
// are set opaque: these programs draw no transparency. Bits that no channel
// uses (the fourth byte of plain 32 bits, the top bit of 5-5-5) keep their value.

#include "engine/graphics/Bitmap.h"
#include "engine/graphics/ChannelField.h"
#include "engine/graphics/PaletteMatcher.h"

#include <array>
#include <cstdint>
#include <optional>

namespace graphics {

class RowEncoder {
  public:
    // manyPixels: worth caching palette answers for the whole bitmap.
    RowEncoder(Bitmap& dst, bool manyPixels);

    // Stores count colours (3*count bytes) at pixels x .. x+count-1 of row y.
    // The run lies inside the bitmap.
    void encode(int y, int x, int count, const std::uint8_t* bgr);

  private:
    enum class Kind { Indexed, Fields16, Bgr24, Bgrx32, Fields32 };
    Bitmap& dst_;
    Kind kind_;
    int depth_;
    std::uint32_t pack(std::uint8_t b, std::uint8_t g, std::uint8_t r) const
    {
        if (tables_)
            return blue_[b] | green_[g] | red_[r] | alpha_;
        return blueField_.fromByte(b) | greenField_.fromByte(g) | redField_.fromByte(r) | alpha_;
    }

    ChannelField redField_, greenField_, blueField_;
    bool tables_ = false;
    std::array<std::uint32_t, 256> red_{}, green_{}, blue_{}; // a byte's bits in the pixel
    std::uint32_t alpha_ = 0;
    // Bits of the pixel no channel uses: they keep what the target held (a
    // file's own padding bits, which a rewrite must not change).
    std::uint32_t unused_ = 0;
    std::optional<PaletteMatcher> matcher_;
};

} // namespace graphics
