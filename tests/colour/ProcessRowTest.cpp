// SPDX-License-Identifier: GPL-2.0-or-later
// The per-pixel colour rules, held against a reference written straight from
// the rules, for every kernel the processor can run.
#include "engine/colour/ProcessRow.h"
#include "engine/colour/Operation.h"
#include "engine/colour/Refused.h"
#include "engine/colour/RowRule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace colour;

constexpr Operation kExchange = Operation::Exchange;
constexpr Operation kInvert = Operation::Invert;
constexpr Operation kGray = Operation::Gray;
constexpr Operation kInvertGray = Operation::InvertGray;

// A rule over a 24-bit row, however a kernel runs it.
using Kernel = std::function<void(std::uint8_t* row, std::int32_t width, const Rule& rule)>;

// Channels are held as int so that 255 - x and the three-channel sum used for grey never wrap, and
// the defaulted equality lets ASSERT_EQ compare whole pixels.
struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// One pixel by the rules, nothing clever.
Rgb reference(Rgb p, Operation operation, std::uint32_t c1, std::uint32_t c2)
{
    // Packs with red in the low byte, green in bits 8 to 15 and blue in bits 16 to 23, so the
    // pixel (0x56, 0x34, 0x12) packs to 0x123456. A packed pixel is always below 0x1000000, so a
    // colour with any bit above 23 set can never be equal to it.
    const std::uint32_t packed = std::uint32_t(p.r) + std::uint32_t(p.g) * 256 + std::uint32_t(p.b) * 65536;
    auto unpack = [](std::uint32_t c) { return Rgb{int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)}; };
    // Integer division truncates: (255 + 0 + 0) / 3 gives 85, (1 + 1 + 0) / 3 gives 0, and (254 +
    // 255 + 255) / 3 gives 254.
    const int average = (p.r + p.g + p.b) / 3;
    switch (operation) {
    case Operation::Exchange:
        // Colour 1 is tested first, so when both colours are equal a matching pixel takes colour
        // 2, which is the same colour.
        if (packed == c1)
            return unpack(c2);
        // unpack keeps only the low 24 bits, so a pixel equal to colour 2 still turns into
        // 0x01FFFFFF's white even though colour 1 itself can never match.
        if (packed == c2)
            return unpack(c1);
        return p;
    case Operation::Invert:
        return {255 - p.r, 255 - p.g, 255 - p.b};
    case Operation::Gray:
        return {average, average, average};
    case Operation::InvertGray:
        return {255 - average, 255 - average, 255 - average};
    }
    // Reached only for a value outside the four enumerators, which leaves the pixel unchanged.
    return p;
}

// Lays each pixel out as blue, green, red, three bytes each with no padding. pixelAt reads the
// same order back.
std::vector<std::uint8_t> rowOf(const std::vector<Rgb>& pixels)
{
    std::vector<std::uint8_t> row;
    for (const Rgb& p : pixels) {
        row.push_back(static_cast<std::uint8_t>(p.b));
        row.push_back(static_cast<std::uint8_t>(p.g));
        row.push_back(static_cast<std::uint8_t>(p.r));
    }
    return row;
}

Rgb pixelAt(const std::vector<std::uint8_t>& row, std::size_t x)
{
    return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
}

// The name becomes part of every test name built from the parameter, so it must stay unique and
// made of letters, digits and underscores.
struct NamedKernel {
    std::string name;
    Kernel kernel;
};

// One of an operation's row kernels, given the rule's colours as RowRule hands them over.
Kernel tableKernel(RowKernel RowKernels::*which)
{
    // The member pointer picks one kernel, scalar or ssse3, from the operation's table. Widths of
    // zero or below are skipped here because the table kernels take a size_t, and a negative width
    // converted to size_t would become a huge count.
    return [which](std::uint8_t* row, std::int32_t width, const Rule& rule) {
        if (width > 0)
            (operationInfo(rule.operation).rowKernels.*which)(row, static_cast<std::size_t>(width),
                                                              RowRule(rule).colours());
    };
}

// The four-byte kernels on a copy of the row with a fourth byte per pixel,
// which must come back as it was.
void fourByteKernel(std::uint8_t* row, std::int32_t width, const Rule& rule)
{
    if (width <= 0)
        return;
    const auto n = static_cast<std::size_t>(width);
    // Four bytes per pixel: the three colour bytes are copied in, and a fourth byte that differs
    // from pixel to pixel is written after them.
    std::vector<std::uint8_t> wide(4 * n);
    for (std::size_t x = 0; x < n; ++x) {
        std::copy_n(row + 3 * x, 3, wide.begin() + std::ptrdiff_t(4 * x));
        // The value is truncated to a byte, so pixel 37 gets 260 mod 256, which is 4. The pattern
        // changes from pixel to pixel, so a kernel that copies, shifts or clears the fourth byte
        // is caught.
        wide[4 * x + 3] = static_cast<std::uint8_t>(x * 7 + 1);
    }
    RowRule(rule, RowLayout::Bgrx).apply(wide.data(), n);
    for (std::size_t x = 0; x < n; ++x) {
        // On failure ASSERT_EQ leaves only this helper, and gtest still records the failure
        // against the running test.
        ASSERT_EQ(wide[4 * x + 3], static_cast<std::uint8_t>(x * 7 + 1)) << "fourth byte of pixel " << x;
        std::copy_n(wide.begin() + std::ptrdiff_t(4 * x), 3, row + 3 * x);
    }
}

// The ssse3 entry is added only when hasSsse3 reports support, so the set of instantiated test
// names depends on the machine that runs them.
std::vector<NamedKernel> kernelsHere()
{
    std::vector<NamedKernel> list{
        {"ProcessRow", &ProcessRow}, {"scalar", tableKernel(&RowKernels::scalar)}, {"four_bytes", &fourByteKernel}};
    if (hasSsse3())
        list.push_back({"ssse3", tableKernel(&RowKernels::ssse3)});
    return list;
}

// Gives gtest the kernel's name to print for a parameter instead of a dump of its bytes.
void PrintTo(const NamedKernel& k, std::ostream* os)
{
    *os << k.name;
}

class EveryKernel : public ::testing::TestWithParam<NamedKernel> {};

INSTANTIATE_TEST_SUITE_P(Kernels, EveryKernel, ::testing::ValuesIn(kernelsHere()),
                         [](const auto& p) { return p.param.name; });

// Runs `kernel` over `pixels` repeated to a row long enough to cover the vector
// steps and the scalar tail, and checks every pixel against the reference.
void expectRule(const Kernel& kernel, const std::vector<Rgb>& pixels, Operation mode, std::uint32_t c1,
                std::uint32_t c2)
{
    // A single copy may be shorter than a vector step, and 37 copies make a longer row with a
    // remainder. For example, five pixels give rows of 5 and 185.
    for (std::size_t copies : {std::size_t(1), std::size_t(37)}) {
        std::vector<Rgb> all;
        for (std::size_t i = 0; i < copies; ++i)
            all.insert(all.end(), pixels.begin(), pixels.end());
        std::vector<std::uint8_t> row = rowOf(all);
        kernel(row.data(), static_cast<std::int32_t>(all.size()), windowRule(mode, c1, c2));
        for (std::size_t x = 0; x < all.size(); ++x) {
            const Rgb want = reference(all[x], mode, c1, c2);
            ASSERT_EQ(pixelAt(row, x), want) << "mode " << modeOf(mode) << " pixel " << x << " from (" << all[x].r
                                             << "," << all[x].g << "," << all[x].b << ")";
        }
    }
}

// One operation on a row of one colour, long enough for the vector steps and a tail.
struct RuleCase {
    const char* name;
    Operation mode;
    Rgb in;
    Rgb out;
};

void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.name;
}

// The expected values follow the reference: red averages to 85 and inverts to 170, and (1, 0, 0)
// averages to 0, so its inverted grey is 255. The test passes the colours 0xFFFFFF and 0, which
// these modes do not read.
const RuleCase kRuleCases[] = {
    {"GreyOfRed", kGray, {255, 0, 0}, {85, 85, 85}},
    {"GreyTruncates", kGray, {1, 1, 0}, {0, 0, 0}},
    {"GreyOfWhite", kGray, {255, 255, 255}, {255, 255, 255}},
    {"GreyJustBelowWhite", kGray, {254, 255, 255}, {254, 254, 254}},
    {"InvertedGreyOfRed", kInvertGray, {255, 0, 0}, {170, 170, 170}},
    {"InvertedGreyOfBlack", kInvertGray, {0, 0, 0}, {255, 255, 255}},
    {"InvertedGreyComplementsTheTruncatedAverage", kInvertGray, {1, 0, 0}, {255, 255, 255}},
    {"Invert", kInvert, {0, 128, 255}, {255, 127, 0}},
};

class KnownPixels : public ::testing::TestWithParam<std::tuple<NamedKernel, RuleCase>> {};

INSTANTIATE_TEST_SUITE_P(Rules, KnownPixels,
                         ::testing::Combine(::testing::ValuesIn(kernelsHere()), ::testing::ValuesIn(kRuleCases)),
                         [](const auto& p) { return std::get<0>(p.param).name + "_" + std::get<1>(p.param).name; });

TEST_P(KnownPixels, BecomeTheRulesColour)
{
    const auto& [kernel, c] = GetParam();
    // Forty pixels of one colour give the row both full steps and a tail.
    std::vector<Rgb> pixels(40, c.in);
    std::vector<std::uint8_t> row = rowOf(pixels);
    kernel.kernel(row.data(), static_cast<std::int32_t>(pixels.size()), windowRule(c.mode, 0xFFFFFF, 0));
    for (std::size_t x = 0; x < pixels.size(); ++x)
        ASSERT_EQ(pixelAt(row, x), c.out) << "pixel " << x;
}

// The exchange on a row of one colour.
struct ExchangeCase {
    const char* name;
    std::uint32_t c1, c2;
    Rgb in;
    Rgb out;
};

void PrintTo(const ExchangeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Colours are packed red-low, so 0x0000FF is pure red, and pixel (0x12, 0x34, 0x56) packs to
// 0x563412. That is not 0x123456, so it stays.
const ExchangeCase kExchangeCases[] = {
    {"WhiteBecomesBlack", 0xFFFFFF, 0x000000, {255, 255, 255}, {0, 0, 0}},
    {"BlackBecomesWhite", 0xFFFFFF, 0x000000, {0, 0, 0}, {255, 255, 255}},
    {"OtherColoursStay", 0xFFFFFF, 0x000000, {255, 255, 254}, {255, 255, 254}},
    {"PackedWithRedInTheLowByte", 0x0000FF, 0xFF0000, {255, 0, 0}, {0, 0, 255}},
    {"AndBack", 0x0000FF, 0xFF0000, {0, 0, 255}, {255, 0, 0}},
    {"ChannelOrderOfAMixedColour", 0x123456, 0x000000, {0x56, 0x34, 0x12}, {0, 0, 0}},
    {"ByteReversedColourIsAnotherColour", 0x123456, 0x000000, {0x12, 0x34, 0x56}, {0x12, 0x34, 0x56}},
    {"EqualColoursChangeNothing", 0x808080, 0x808080, {128, 128, 128}, {128, 128, 128}},
    {"Colour1WithAHighByteMatchesNothing", 0x01FFFFFF, 0x000000, {255, 255, 255}, {255, 255, 255}},
    {"ButColour2StillTurnsIntoIt", 0x01FFFFFF, 0x000000, {0, 0, 0}, {255, 255, 255}},
    {"Colour2WithAHighByteMatchesNothing", 0x000000, 0xFF000000, {0, 0, 0}, {0, 0, 0}},
    {"SystemColourValueMatchesNothing", 0xFF000008, 0xFF00000F, {8, 0, 0}, {8, 0, 0}},
};

class ExchangeRules : public ::testing::TestWithParam<std::tuple<NamedKernel, ExchangeCase>> {};

INSTANTIATE_TEST_SUITE_P(Rules, ExchangeRules,
                         ::testing::Combine(::testing::ValuesIn(kernelsHere()), ::testing::ValuesIn(kExchangeCases)),
                         [](const auto& p) { return std::get<0>(p.param).name + "_" + std::get<1>(p.param).name; });

TEST_P(ExchangeRules, SwapOnlyTheTwoColours)
{
    const auto& [kernel, c] = GetParam();
    std::vector<Rgb> pixels(35, c.in);
    std::vector<std::uint8_t> row = rowOf(pixels);
    kernel.kernel(row.data(), static_cast<std::int32_t>(pixels.size()), windowRule(kExchange, c.c1, c.c2));
    for (std::size_t x = 0; x < pixels.size(); ++x)
        ASSERT_EQ(pixelAt(row, x), c.out) << "pixel " << x;
}

TEST_P(EveryKernel, ExchangeTestsColourOneFirst)
{
    // A pixel equal to both can only exist when the colours are equal; with
    // distinct colours, a pixel matching colour 1 must take colour 2 even when
    // colour 2 then matches its old value the other way round.
    const std::vector<Rgb> mixed = {{1, 2, 3}, {4, 5, 6}, {1, 2, 3}, {7, 8, 9}, {4, 5, 6}};
    // (1,2,3) packs to 0x030201 and (4,5,6) to 0x060504, so in this call the two swap and (7,8,9)
    // stays.
    expectRule(GetParam().kernel, mixed, kExchange, 0x030201, 0x060504);
    // Swapping the roles gives the same result by symmetry, but it runs the colour-1-first test
    // against the other colour.
    expectRule(GetParam().kernel, mixed, kExchange, 0x060504, 0x030201);
}

TEST_P(EveryKernel, EveryGreySum)
{
    // Every sum 0..765 reached by some pixel, in both grey modes.
    std::vector<Rgb> pixels;
    // Red fills first, then green, then blue. For example, s = 600 gives (255,255,90) and its
    // rotation (90,255,255). Both have the same sum but a different channel holds the uneven part,
    // so a kernel that weights channels unequally disagrees with the reference.
    for (int s = 0; s <= 765; ++s) {
        const int r = std::min(255, s);
        const int g = std::min(255, s - r);
        const int b = s - r - g;
        pixels.push_back({r, g, b});
        pixels.push_back({b, r, g});
    }
    expectRule(GetParam().kernel, pixels, kGray, 0, 0);
    expectRule(GetParam().kernel, pixels, kInvertGray, 0, 0);
}

TEST_P(EveryKernel, RandomRowsMatchTheRules)
{
    // A fixed seed makes every round reproducible. Widths run from 0, an empty row, up to 300.
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> width(0, 300);
    const Operation modes[] = {kExchange, kInvert, kGray, kInvertGray};
    for (int round = 0; round < 200; ++round) {
        // Few distinct colours, so that the exchange finds matches in every step.
        const std::vector<Rgb> palette = {{byte(random), byte(random), byte(random)},
                                          {byte(random), byte(random), byte(random)},
                                          {0, 0, 0},
                                          {255, 255, 255}};
        std::vector<Rgb> pixels(static_cast<std::size_t>(width(random)));
        for (Rgb& p : pixels)
            p = byte(random) < 128 ? palette[static_cast<std::size_t>(byte(random) % 4)]
                                   : Rgb{byte(random), byte(random), byte(random)};
        const std::uint32_t c1 =
            std::uint32_t(palette[0].r) | (std::uint32_t(palette[0].g) << 8) | (std::uint32_t(palette[0].b) << 16);
        // Every third round colour 2 is white, which is palette entry 3, so those rounds are sure
        // to have colour-2 matches too.
        const std::uint32_t c2 = round % 3 == 0 ? 0xFFFFFF
                                                : std::uint32_t(palette[1].r) | (std::uint32_t(palette[1].g) << 8) |
                                                      (std::uint32_t(palette[1].b) << 16);
        for (Operation mode : modes) {
            // The row is rebuilt for each mode because the kernels work in place.
            std::vector<std::uint8_t> row = rowOf(pixels);
            GetParam().kernel(row.data(), static_cast<std::int32_t>(pixels.size()), windowRule(mode, c1, c2));
            for (std::size_t x = 0; x < pixels.size(); ++x)
                ASSERT_EQ(pixelAt(row, x), reference(pixels[x], mode, c1, c2))
                    << "round " << round << " mode " << modeOf(mode) << " pixel " << x << " of " << pixels.size();
        }
    }
}

TEST_P(EveryKernel, TouchesNothingBeyondTheRow)
{
    // The platform pads rows; the bytes after 3 * width belong to nobody.
    for (std::int32_t width : {0, 1, 15, 16, 17, 33, 100}) {
        for (Operation mode : {kExchange, kInvert, kGray, kInvertGray}) {
            // The 64 bytes after the row are filled with 0x5A as a guard. The row itself is white,
            // so with colour 1 0xFFFFFF every mode actually writes to it. The widths straddle
            // common step lengths.
            std::vector<std::uint8_t> buffer(3 * static_cast<std::size_t>(width) + 64, 0x5A);
            std::fill(buffer.begin(), buffer.begin() + 3 * width, 0xFF);
            GetParam().kernel(buffer.data(), width, windowRule(mode, 0xFFFFFF, 0x000000));
            for (std::size_t i = 3 * static_cast<std::size_t>(width); i < buffer.size(); ++i)
                ASSERT_EQ(buffer[i], 0x5A) << "width " << width << " mode " << modeOf(mode) << " byte " << i;
        }
    }
}

TEST_P(EveryKernel, ZeroOrNegativeWidthTouchesNothing)
{
    std::vector<std::uint8_t> row(48, 7);
    // Rule{kInvert} sets only the operation. Invert would change every byte, so any write at these
    // widths would show.
    GetParam().kernel(row.data(), 0, Rule{kInvert});
    GetParam().kernel(row.data(), -16, Rule{kInvert});
    EXPECT_EQ(row, std::vector<std::uint8_t>(48, 7));
    GetParam().kernel(nullptr, 0, Rule{kGray}); // an empty row may have no memory at all
}

TEST_P(EveryKernel, InvertTwiceRestores)
{
    std::mt19937 random(7);
    // 1001 pixels of random bytes, each truncated from the 32-bit output.
    std::vector<std::uint8_t> row(3 * 1001);
    for (auto& b : row)
        b = static_cast<std::uint8_t>(random());
    const std::vector<std::uint8_t> original = row;
    GetParam().kernel(row.data(), 1001, Rule{kInvert});
    // 255 - b never equals b for an integer b, so a single invert must change every byte.
    EXPECT_NE(row, original);
    GetParam().kernel(row.data(), 1001, Rule{kInvert});
    EXPECT_EQ(row, original);
}

TEST_P(EveryKernel, ExchangeWithinATolerance)
{
    // Every channel within N of colour 1 gives exactly colour 2, else within N
    // of colour 2 exactly colour 1; a step further in one channel stays.
    std::mt19937 random(99);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const int n : {1, 2, 17, 40, 255}) {
        const Rgb first{100, 120, 140};
        const Rgb second{10, 240, 60};
        std::vector<Rgb> pixels;
        for (int i = 0; i < 300; ++i)
            pixels.push_back({byte(random), byte(random), byte(random)});
        // Sits at the edge of the window, clamped to 0..255. At n = 255 the clamped values are
        // still within n.
        pixels.push_back({std::min(255, 100 + n), std::max(0, 120 - n), 140});
        // Steps one past n in red. At n = 255 the clamp brings it back inside the window, which
        // near() accounts for.
        pixels.push_back({std::min(255, 100 + n + 1), 120, 140});
        pixels.push_back({10, std::max(0, 240 - n), 60});
        // 0x8C7864 unpacks red-low to (100, 120, 140), which is first, and 0x3CF00A unpacks to
        // (10, 240, 60), which is second.
        Rule rule = windowRule(kExchange, 0x8C7864, 0x3CF00A);
        rule.tolerance = n;
        const auto near = [n](const Rgb& p, const Rgb& c) {
            return std::abs(p.r - c.r) <= n && std::abs(p.g - c.g) <= n && std::abs(p.b - c.b) <= n;
        };
        std::vector<std::uint8_t> row = rowOf(pixels);
        GetParam().kernel(row.data(), static_cast<std::int32_t>(pixels.size()), rule);
        for (std::size_t x = 0; x < pixels.size(); ++x) {
            // First is tested before second, as in the reference. At n = 255 every pixel is near
            // first, so every pixel becomes second.
            const Rgb want = near(pixels[x], first) ? second : near(pixels[x], second) ? first : pixels[x];
            ASSERT_EQ(pixelAt(row, x), want) << "tolerance " << n << " pixel " << x;
        }
    }
}

TEST(ProcessRow, AnExchangeColourOfSixteenBitsIsRefused)
{
    std::vector<std::uint8_t> row(3, 0);
    // Colour 1 carries a red channel of 0x1234, colour 2 is deepOf(0), and the tolerance is 0.
    Rule rule{kExchange, {DeepColour{0x1234, 0, 0}}, {deepOf(0)}, 0};
    EXPECT_THROW(ProcessRow(row.data(), 1, rule), ERefused);
    rule.operation = kInvert; // only the exchange reads the colours
    ProcessRow(row.data(), 1, rule);
    // Inverting three zero bytes gives 255 each, which shows the deep colour was ignored outside
    // the exchange.
    EXPECT_EQ(row, std::vector<std::uint8_t>(3, 255));
}

TEST(Operation, OnlyTheFourModeNumbersNameAnOperation)
{
    for (const ProcessMode mode : {0, 18, 23, -19, -20})
        EXPECT_FALSE(operationOf(mode).has_value()) << mode;
    // Every table entry must round-trip from operation to mode number and back.
    for (const OperationInfo& info : kOperations)
        EXPECT_EQ(operationOf(modeOf(info.operation)), info.operation);
}

} // namespace
