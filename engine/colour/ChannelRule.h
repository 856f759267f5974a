// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A rule made ready for pixels whose colour channels have `depth` bits (1 to
// 16), held as numbers: red, green and blue, or one grey value. Formats whose
// rows are not 8-bit channels in a row (PNG below 8 or at 16 bits, palettes,
// transparent keys) read their samples, apply this and store them again.

#include "engine/colour/Rule.h"

namespace colour {

class ChannelRule {
  public:
    ChannelRule(const Rule& rule, int depth)
        : operation_(rule.operation), top_((1u << depth) - 1u),
          exchange_(rule.color1, rule.color2, rule.tolerance, depth)
    {
    }

    // count: 3 (red, green, blue) or 1 (grey). Throws ERefused when the
    // exchange would store a colour the depth cannot hold exactly.
    void apply(unsigned* channels, int count) const
    {
        switch (operation_) {
        case Operation::Invert:
            invertAll(channels, count);
            break;
        case Operation::Gray:
            gray(channels, count);
            break;
        case Operation::InvertGray:
            gray(channels, count);
            invertAll(channels, count);
            break;
        case Operation::Exchange:
            exchange_.apply(channels, count);
            break;
        }
    }

  private:
    void invertAll(unsigned* channels, int count) const
    {
        for (int i = 0; i < count; ++i)
            channels[i] = invert::channel(channels[i], top_);
    }
    static void gray(unsigned* channels, int count)
    {
        if (count == 3)
            channels[0] = channels[1] = channels[2] = grayscale::average(channels[0], channels[1], channels[2]);
    }

    Operation operation_;
    unsigned top_;
    exchange::ChannelExchange exchange_;
};

} // namespace colour
