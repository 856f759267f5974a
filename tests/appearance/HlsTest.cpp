// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/appearance/Hls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>

namespace {

using graphics::rgb;
using graphics::TColor;
using platform::Hls;

// One table row: the colour, the HLS triple expected for it in the order hue, luminance,
// saturation, and the name that PrintTo and the test-name lambda show.
struct Conversion {
    const char* name;
    TColor colour;
    Hls hls;
};

// Names rows in test listings rather than dumping their bytes.
void PrintTo(const Conversion& row, std::ostream* os)
{
    *os << row.name;
}

// Each Conversion row runs through both directions, so every row must be exact both ways.
class KnownConversions : public ::testing::TestWithParam<Conversion> {};

TEST_P(KnownConversions, RgbToHlsGivesTheShellValues)
{
    // The match must be exact. No rounding slack is allowed, unlike the round-trip test below.
    EXPECT_EQ(platform::rgbToHls(GetParam().colour), GetParam().hls);
}

TEST_P(KnownConversions, HlsToRgbGivesTheColourBack)
{
    EXPECT_EQ(platform::hlsToRgb(GetParam().hls), GetParam().colour);
}

// Hue runs 0..239 round the circle: red 0, yellow 40, green 80, blue 160, magenta 200. Luminance
// runs 0..240, with pure colours at 120. So dark red 128 gives 60 and pink gives 180. Greys carry
// hue 160 with saturation 0.
INSTANTIATE_TEST_SUITE_P(Colours, KnownConversions,
                         ::testing::Values(Conversion{"black", rgb(0, 0, 0), {160, 0, 0}},
                                           Conversion{"white", rgb(255, 255, 255), {160, 240, 0}},
                                           Conversion{"red", rgb(255, 0, 0), {0, 120, 240}},
                                           Conversion{"green", rgb(0, 255, 0), {80, 120, 240}},
                                           Conversion{"blue", rgb(0, 0, 255), {160, 120, 240}},
                                           Conversion{"yellow", rgb(255, 255, 0), {40, 120, 240}},
                                           Conversion{"magenta", rgb(255, 0, 255), {200, 120, 240}},
                                           Conversion{"darkRed", rgb(128, 0, 0), {0, 60, 240}},
                                           Conversion{"pink", rgb(255, 128, 128), {0, 180, 240}}),
                         [](const auto& row) { return std::string(row.param.name); });

// Every grey level from 0 to 255 is checked, not a sample.
TEST(HlsConversion, GreysHaveHue160AndNoSaturation)
{
    for (int v = 0; v <= 255; ++v) {
        const auto c = static_cast<std::uint8_t>(v);
        const Hls hls = platform::rgbToHls(rgb(c, c, c));
        EXPECT_EQ(hls.hue, 160) << v;
        EXPECT_EQ(hls.saturation, 0) << v;
        // Adding 255, half of 510, rounds to nearest. For v = 128: (61440 + 255) / 510 = 120. For
        // v = 255: 122655 / 510 = 240.
        EXPECT_EQ(hls.luminance, (v * 240 * 2 + 255) / 510) << v; // nearest on the 0..240 scale
    }
}

// 256 levels squeezed onto 241 (and hue onto 240 steps of the whole circle)
// cannot come back exactly; a few units is the scale's own granularity.
TEST(HlsConversion, RgbRoundTripStaysWithinTheScaleGranularity)
{
    // Largest absolute difference in any single channel over all sampled colours.
    int worst = 0;
    // A step of 3 takes 0, 3 … 255 in each channel, 86 values, so 636,056 colours in all.
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 3)
            for (int b = 0; b < 256; b += 3) {
                const TColor c =
                    rgb(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
                const TColor back = platform::hlsToRgb(platform::rgbToHls(c));
                worst = std::max({worst, std::abs(graphics::redOf(back) - r), std::abs(graphics::greenOf(back) - g),
                                  std::abs(graphics::blueOf(back) - b)});
            }
    EXPECT_LE(worst, 5);
}

// Luminance alone must survive HLS to RGB and back exactly, for each luminance 0..240. ASSERT
// stops at the first failure instead of printing thousands.
TEST(HlsConversion, HlsRoundTripKeepsLuminance)
{
    // Hue 0..238 in steps of 7 and saturation 0..240 in steps of 5 are sampled. Luminance takes
    // every value.
    for (int hue = 0; hue < 240; hue += 7)
        for (int lum = 0; lum <= 240; ++lum)
            for (int sat = 0; sat <= 240; sat += 5)
                ASSERT_EQ(platform::rgbToHls(platform::hlsToRgb({hue, lum, sat})).luminance, lum)
                    << hue << " " << lum << " " << sat;
}

// An HLS triple whose luminance lies outside 0..240, and the colour hlsToRgb should clamp it to.
struct OutOfRange {
    const char* name;
    Hls hls;
    TColor colour;
};

void PrintTo(const OutOfRange& row, std::ostream* os)
{
    *os << row.name;
}

class OutOfRangeLuminance : public ::testing::TestWithParam<OutOfRange> {};

TEST_P(OutOfRangeLuminance, ComponentsAreCapped)
{
    // Luminance 259 or 300 gives white and -20 gives black, whatever the hue and saturation.
    EXPECT_EQ(platform::hlsToRgb(GetParam().hls), GetParam().colour);
}

INSTANTIATE_TEST_SUITE_P(Luminance, OutOfRangeLuminance,
                         ::testing::Values(OutOfRange{"greyAboveWhite", {160, 259, 0}, graphics::clWhite},
                                           OutOfRange{"colourAboveWhite", {0, 300, 240}, graphics::clWhite},
                                           OutOfRange{"greyBelowBlack", {160, -20, 0}, graphics::clBlack}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
