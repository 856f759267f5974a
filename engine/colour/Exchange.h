// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Exchange: a pixel of colour 1 becomes colour 2, else a pixel of colour 2
// becomes colour 1 (colour 1 is tested first); every other pixel stays. With a
// tolerance a pixel matches a colour when each of its channels lies within the
// tolerance of the colour's. When the colours are equal no pixel changes.

#include "engine/colour/DeepColour.h"
#include "engine/colour/RowKernel.h"

namespace colour {

// One colour of the exchange, 16 bits per channel (an 8-bit value v is v * 257).
struct ExchangeColour {
    DeepColour rgb;
    // False for a window's colour slot that holds no explicit colour (its high
    // byte set, as after a pick outside the picture): no pixel matches it, but
    // it is still written, as its low 24 bits, where the other colour matches.
    bool matchable = true;
    friend bool operator==(const ExchangeColour&, const ExchangeColour&) = default;
};

} // namespace colour

namespace colour::exchange {

// The rule: what a pixel becomes, given whether it matches each colour.
enum class Outcome { Stays, BecomesColour1, BecomesColour2 };

template <class Matches, class Colour>
constexpr Outcome outcome(Matches matches, const Colour& color1, const Colour& color2)
{
    if (matches(color1))
        return Outcome::BecomesColour2;
    if (matches(color2))
        return Outcome::BecomesColour1;
    return Outcome::Stays;
}

// Rows of 8-bit channels.
void rowScalar(std::uint8_t* row, std::size_t pixels, const RowColours& colours);
void rowSsse3(std::uint8_t* row, std::size_t pixels, const RowColours& colours);
void rowScalar4(std::uint8_t* row, std::size_t pixels, const RowColours& colours);

// The channels of one pixel at any depth from 1 to 16 bits, compared at 16
// bits per channel: a value v of the depth stands for v * (65535 / top), and
// the tolerance counts 8-bit steps (257 at 16 bits).
class ChannelExchange {
  public:
    ChannelExchange(const ExchangeColour& color1, const ExchangeColour& color2, int tolerance, int depth);

    // count: 3 (red, green, blue) or 1 (grey: it matches a colour whose three
    // channels match it). Throws ERefused when a pixel would need a colour
    // that the depth (or a grey pixel) cannot hold exactly.
    void apply(unsigned* channels, int count) const
    {
        const auto matches = [&](const ExchangeColour& c) { return matchesColour(channels, count, c); };
        switch (outcome(matches, color1_, color2_)) {
        case Outcome::BecomesColour2:
            store(channels, count, color2_);
            break;
        case Outcome::BecomesColour1:
            store(channels, count, color1_);
            break;
        case Outcome::Stays:
            break;
        }
    }

  private:
    bool near(unsigned value, unsigned target) const
    {
        const unsigned wide = value * unit_;
        return (wide > target ? wide - target : target - wide) <= tolerance_;
    }
    bool matchesColour(const unsigned* ch, int count, const ExchangeColour& c) const
    {
        const int g = count == 3 ? 1 : 0;
        const int b = count == 3 ? 2 : 0;
        return c.matchable && near(ch[0], c.rgb.red) && near(ch[g], c.rgb.green) && near(ch[b], c.rgb.blue);
    }
    void store(unsigned* ch, int count, const ExchangeColour& c) const;

    ExchangeColour color1_;
    ExchangeColour color2_;
    unsigned tolerance_; // in 16-bit steps
    unsigned unit_;      // one step of the depth in 16-bit steps
    int depth_;
};

} // namespace colour::exchange
