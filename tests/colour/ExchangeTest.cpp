// SPDX-License-Identifier: GPL-2.0-or-later
// The exchange over whole bitmaps, as Mirel's worker runs it: exact matches
// only, colour 1 tested first, the unused fourth byte of 32-bit pixels kept.

#include "engine/colour/ProcessBitmap.h"
#include "engine/graphics/Draw.h"

#include <gtest/gtest.h>

namespace {

using colour::Operation;
using colour::windowRule;
using graphics::Bitmap;
using graphics::PixelFormat;
using graphics::TColor;

// Red here is 0x0000FF, so red sits in the low byte of a TColor.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;
constexpr TColor kBlack = graphics::clBlack;
constexpr TColor kWhite = graphics::clWhite;

// Builds a one-row bitmap of the given format whose pixel x is colours[x].
Bitmap rowOf(const std::vector<TColor>& colours, PixelFormat format)
{
    Bitmap b(int(colours.size()), 1, format);
    for (std::size_t x = 0; x < colours.size(); ++x)
        graphics::setPixel(b, int(x), 0, colours[x]);
    return b;
}

// Reads row 0 back as TColor values, for comparing whole rows at once.
std::vector<TColor> coloursOf(const Bitmap& b)
{
    std::vector<TColor> out;
    for (int x = 0; x < b.width(); ++x)
        out.push_back(b.pixel(x, 0));
    return out;
}

// One row before the exchange, the two colours of the rule, and the row expected after it.
struct SwapCase {
    const char* name;
    std::vector<TColor> before;
    TColor first, second;
    std::vector<TColor> after;
};

// Every case runs in the Device, Bit24 and Bit32 formats.
class SwapTest : public testing::TestWithParam<std::tuple<SwapCase, PixelFormat>> {};

TEST_P(SwapTest, ExchangesExactlyTheTwoColours)
{
    const auto& [c, format] = GetParam();
    Bitmap b = rowOf(c.before, format);
    // processBitmap returns true when it finished, which it must here since no stop is asked for.
    EXPECT_TRUE(colour::processBitmap(b, windowRule(Operation::Exchange, c.first, c.second)));
    EXPECT_EQ(coloursOf(b), c.after);
}

// Pixels of either colour turn into the other. Exchanging a colour with itself or with absent
// colours changes nothing. A row holding only one of the two still flips completely.
const SwapCase kCases[] = {
    {"blackAndWhite", {kBlack, kWhite, kRed, kBlack}, kBlack, kWhite, {kWhite, kBlack, kRed, kWhite}},
    {"equalColours", {kBlack, kWhite, kRed}, kRed, kRed, {kBlack, kWhite, kRed}},
    {"colourAbsent", {kBlack, kWhite}, kRed, kGreen, {kBlack, kWhite}},
    {"onlySecondColour", {kWhite, kWhite, kWhite}, kBlack, kWhite, {kBlack, kBlack, kBlack}},
    {"onlyFirstColour", {kRed, kRed}, kRed, kGreen, {kGreen, kGreen}},
};

INSTANTIATE_TEST_SUITE_P(Rows, SwapTest,
                         testing::Combine(testing::ValuesIn(kCases),
                                          testing::Values(PixelFormat::Device, PixelFormat::Bit24, PixelFormat::Bit32)),
                         [](const auto& row) {
                             // The test name joins the case name and the format's ordinal, so each
                             // pairing is named apart.
                             return std::string(std::get<0>(row.param).name) + "_format" +
                                    std::to_string(graphics::ordinal(std::get<1>(row.param)));
                         });

// Exchanging the same two colours twice must restore every pixel.
TEST(Swap, TwiceRestoresThePixels)
{
    Bitmap b = rowOf({kBlack, kWhite, kRed, kGreen, kWhite}, PixelFormat::Device);
    const Bitmap original = b;
    colour::processBitmap(b, windowRule(Operation::Exchange, kRed, kWhite));
    EXPECT_NE(b, original);
    colour::processBitmap(b, windowRule(Operation::Exchange, kRed, kWhite));
    EXPECT_EQ(b, original);
}

TEST(Swap, IgnoresTheUnusedFourthByte)
{
    Bitmap b(1, 1, PixelFormat::Device);
    // Device pixels take four bytes here. The fresh pixel is black, so the black-to-red rule
    // matches it.
    b.row(0)[3] = 0x7F; // not part of the colour
    colour::processBitmap(b, windowRule(Operation::Exchange, kBlack, kRed));
    EXPECT_EQ(b.pixel(0, 0), kRed);
    // The colour changed, yet the fourth byte still holds 0x7F.
    EXPECT_EQ(b.row(0)[3], 0x7F);
}

} // namespace
