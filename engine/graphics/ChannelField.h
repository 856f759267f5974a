// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// One colour channel of a bit-field pixel: reading it as 0..255 (a 5-bit 31
// reads 255) and storing 0..255 into it with rounding to the nearest level.

#include <cstdint>

namespace graphics {

class ChannelField {
  public:
    constexpr ChannelField() = default;
    explicit constexpr ChannelField(std::uint32_t mask) : mask_(mask)
    {
        if (mask == 0)
            return;
        while (((mask >> shift_) & 1u) == 0)
            ++shift_;
        max_ = mask >> shift_;
    }

    constexpr std::uint8_t toByte(std::uint32_t pixel) const
    {
        if (max_ == 0)
            return 0;
        const std::uint64_t v = (pixel & mask_) >> shift_;
        return static_cast<std::uint8_t>((v * 255u + max_ / 2) / max_);
    }

    constexpr std::uint32_t fromByte(std::uint8_t value) const
    {
        if (max_ == 0)
            return 0;
        const std::uint64_t level = (std::uint64_t(value) * max_ + 127u) / 255u;
        return static_cast<std::uint32_t>(level << shift_) & mask_;
    }

    constexpr std::uint32_t mask() const { return mask_; }

  private:
    std::uint32_t mask_ = 0;
    int shift_ = 0;
    std::uint32_t max_ = 0; // the mask shifted down: the channel's top level
};

} // namespace graphics
