// SPDX-License-Identifier: GPL-2.0-or-later
// Colour operations over whole bitmaps: the rules that callers see, and the
// result of every layout held against the defining working copy on the same input.
#include "engine/colour/ProcessBitmap.h"
#include "engine/colour/Operation.h"
#include "engine/colour/Refused.h"

#include "engine/graphics/Draw.h"
#include "engine/graphics/Errors.h"
#include "engine/graphics/PixelMemory.h"
#include "tests/colour/WorkingCopy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace colour;
using graphics::Bitmap;
using graphics::BitMasks;
using graphics::PaletteEntry;
using graphics::PixelFormat;

// Every byte random, row padding and unused bits included: a path that touches
// what it should not shows up as a difference.
void fillRandom(Bitmap& b, std::uint32_t seed)
{
    // A fixed seed makes every source the same from run to run, so a failing byte can be
    // reproduced.
    std::mt19937 random(seed);
    // The whole buffer is filled, padding included, through data() rather than setPixel.
    for (std::size_t i = 0; i < b.dataSize(); ++i)
        b.data()[i] = static_cast<std::uint8_t>(random());
}

// Pixels drawn from a handful of colours, so that exchanges find matches.
void fillFromFewColours(Bitmap& b, std::uint32_t seed)
{
    // Five colours give exchange rules something to match.
    std::mt19937 random(seed);
    const graphics::TColor colours[] = {0xFFFFFF, 0x000000, 0x123456, 0x00FF00, 0x808080};
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            graphics::setPixel(b, x, y, colours[random() % 5]);
}

// A table of n entries with random channels. Different seeds give different tables.
std::vector<PaletteEntry> randomPalette(std::size_t n, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<PaletteEntry> p(n);
    for (auto& e : p)
        e = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
             static_cast<std::uint8_t>(random())};
    return p;
}

using colour::testing::aColourOrEntryDiffers;
using colour::testing::copyLosesBits;
using colour::testing::throughWorkingCopy;

// A named factory, so every test builds its own fresh copy of the source.
struct Source {
    std::string name;
    std::function<Bitmap()> make;
};

// plain seeds its fill with the width and withPalette with the height, so sources differ in
// content as well as shape.
std::vector<Source> sources()
{
    auto plain = [](PixelFormat f, int w, int h) {
        return [=] {
            Bitmap b(w, h, f);
            fillRandom(b, 1u + static_cast<std::uint32_t>(w));
            return b;
        };
    };
    auto withPalette = [](PixelFormat f, int w, int h, std::vector<PaletteEntry> p) {
        return [=] {
            Bitmap b(w, h, f);
            b.setPalette(p);
            fillRandom(b, 2u + static_cast<std::uint32_t>(h));
            return b;
        };
    };
    // Repeated entries let several indices share one colour.
    std::vector<PaletteEntry> duplicates = {{0, 0, 0}, {255, 255, 255}, {0, 0, 0}, {255, 255, 255}, {10, 200, 30}};
    // The short tables have fewer entries than the depth can index: 1 for 1-bit, 17 for 8-bit, 3
    // for a 2-bit layout. Random index bits therefore also name slots past the table's end.
    return {
        {"bit1_odd_width", plain(PixelFormat::Bit1, 21, 7)},
        {"bit1_short_table", withPalette(PixelFormat::Bit1, 9, 3, {{40, 50, 60}})},
        {"bit4_odd_width", plain(PixelFormat::Bit4, 13, 6)},
        {"bit4_duplicates", withPalette(PixelFormat::Bit4, 10, 5, duplicates)},
        {"bit8_halftone", plain(PixelFormat::Bit8, 37, 11)},
        {"bit8_random_table", withPalette(PixelFormat::Bit8, 19, 9, randomPalette(256, 3))},
        {"bit8_short_table", withPalette(PixelFormat::Bit8, 23, 4, randomPalette(17, 4))},
        {"bit8_duplicates", withPalette(PixelFormat::Bit8, 8, 8, duplicates)},
        {"bit15", plain(PixelFormat::Bit15, 17, 9)},
        {"bit16", plain(PixelFormat::Bit16, 18, 5)},
        {"custom16_444",
         [] {
             // BitMasks are given as red, green, blue, alpha: 4-4-4 colour with a 4-bit alpha at
             // the top.
             Bitmap b = Bitmap::customLayout(11, 6, 16, BitMasks{0x0F00, 0x00F0, 0x000F, 0xF000});
             fillRandom(b, 9);
             return b;
         }},
        {"custom2_short_table",
         [] {
             // A custom 2-bit layout with no masks and a three-entry table.
             Bitmap b = Bitmap::withLayout(15, 4, PixelFormat::Custom, 2, {}, {{9, 9, 9}, {200, 100, 50}, {0, 0, 0}});
             fillRandom(b, 8);
             return b;
         }},
        {"bit16_with_alpha_bit",
         [] {
             // A 16-bit layout whose red has only 4 bits, green 6 and blue 5, with the top bit as
             // alpha.
             Bitmap b = Bitmap::withLayout(13, 5, PixelFormat::Bit16, 16, BitMasks{0x7800, 0x07E0, 0x001F, 0x8000}, {});
             fillRandom(b, 10);
             return b;
         }},
        {"bit24", plain(PixelFormat::Bit24, 35, 8)},
        {"bit24_few_colours",
         [] {
             Bitmap b(34, 6, PixelFormat::Bit24);
             fillRandom(b, 5);
             fillFromFewColours(b, 6);
             return b;
         }},
        {"bit32", plain(PixelFormat::Bit32, 19, 7)},
        {"device", plain(PixelFormat::Device, 12, 3)},
        {"custom32_888_alpha",
         [] {
             // Eight-bit channels with an alpha byte in the top bits.
             Bitmap b = Bitmap::customLayout(9, 4, 32, BitMasks{0xFF0000, 0xFF00, 0xFF, 0xFF000000});
             fillRandom(b, 11);
             return b;
         }},
        {"custom32_101010",
         [] {
             // Ten-bit channels with the top two bits in no mask at all.
             Bitmap b = Bitmap::customLayout(7, 5, 32, BitMasks{0x3FF00000, 0x000FFC00, 0x000003FF, 0});
             fillRandom(b, 12);
             return b;
         }},
    };
}

// Exchanges use colours the sources hold (palette entries, the few colours).
const Rule kCases[] = {
    windowRule(Operation::Exchange, 0xFFFFFF, 0x000000),
    windowRule(Operation::Exchange, 0x123456, 0x00FF00),
    windowRule(Operation::Exchange, 0x3C3228, 0x1EC80A),
    windowRule(Operation::Exchange, 0x808080, 0x808080),
    windowRule(Operation::Exchange, 0xFFFFFFFF, 0x123456), // a slot holding no colour: matches nothing
    {Operation::Invert},
    {Operation::Gray},
    {Operation::InvertGray},
};

int modeNumber(const Rule& rule)
{
    return modeOf(rule.operation);
}

void PrintTo(const Source& s, std::ostream* os)
{
    *os << s.name;
}

class EverySource : public ::testing::TestWithParam<Source> {};

INSTANTIATE_TEST_SUITE_P(Sources, EverySource, ::testing::ValuesIn(sources()),
                         [](const auto& p) { return p.param.name; });

// Both sides start from the same source. The format and table must be kept, and every byte,
// padding included, must equal the working copy's. ASSERT stops at the first differing byte.
void expectSameAsWorkingCopy(const Bitmap& source, const Rule& rule)
{
    Bitmap expected = source;
    throughWorkingCopy(expected, rule);
    Bitmap actual = source;
    EXPECT_TRUE(processBitmap(actual, rule));
    EXPECT_EQ(actual.pixelFormat(), source.pixelFormat());
    EXPECT_EQ(actual.palette(), source.palette());
    ASSERT_EQ(actual.dataSize(), expected.dataSize());
    for (std::size_t i = 0; i < actual.dataSize(); ++i)
        ASSERT_EQ(actual.data()[i], expected.data()[i]) << "mode " << modeNumber(rule) << " byte " << i;
}

TEST_P(EverySource, ProcessBitmapGivesTheWorkingCopyResult)
{
    const Bitmap source = GetParam().make();
    // Layouts whose working copy would drop bits are handled at their own depth and checked by
    // NativePixel below.
    if (copyLosesBits(source))
        GTEST_SKIP() << "worked at its own depth: the working copy would lose bits";
    for (const Rule& rule : kCases)
        expectSameAsWorkingCopy(source, rule);
}

// Assembles the bytes of pixel x low byte first, bitsPerPixel / 8 of them. For example, bytes 0xCF
// then 0xA3 give 0xA3CF.
std::uint32_t rawPixel(const Bitmap& b, int x, int y)
{
    const std::size_t bytes = static_cast<std::size_t>(b.bitsPerPixel() / 8);
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        v |= std::uint32_t(b.row(y)[static_cast<std::size_t>(x) * bytes + i]) << (8 * i);
    return v;
}

// On every path, bit fields of their own included: the colours read back are
// the working copy's, and in direct-colour layouts the alpha bits, unused bits
// and row padding are the source's.
TEST_P(EverySource, ReadsBackAsTheWorkingCopyAndKeepsAllButColour)
{
    const Bitmap source = GetParam().make();
    const BitMasks& m = source.masks();
    // The union of the colour masks. Every other bit of a direct pixel must come through
    // untouched.
    const std::uint32_t colourBits = m.red | m.green | m.blue;
    // Depths of 16 or more other than 24 are the bit-field layouts where alpha and unused bits
    // exist.
    const bool direct = source.bitsPerPixel() >= 16 && source.bitsPerPixel() != 24;
    for (const Rule& rule : kCases) {
        Bitmap expected = source;
        throughWorkingCopy(expected, rule);
        Bitmap actual = source;
        processBitmap(actual, rule);
        for (int y = 0; y < source.height(); ++y) {
            for (int x = 0; x < source.width(); ++x) {
                ASSERT_EQ(actual.pixel(x, y), expected.pixel(x, y))
                    << "mode " << modeNumber(rule) << " pixel " << x << "," << y;
                if (direct) {
                    // Alpha and unused bits are compared masked, so only colour bits may differ
                    // from the source.
                    ASSERT_EQ(rawPixel(actual, x, y) & ~colourBits, rawPixel(source, x, y) & ~colourBits)
                        << "mode " << modeNumber(rule) << " pixel " << x << "," << y;
                }
            }
            if (direct) {
                // Bytes of the row that hold pixels. Everything past them is padding: 17 pixels of
                // 16 bits use 34 bytes.
                const auto used = static_cast<std::ptrdiff_t>(source.width() * source.bitsPerPixel() / 8);
                EXPECT_TRUE(std::equal(actual.row(y).begin() + used, actual.row(y).end(), source.row(y).begin() + used))
                    << "padding of row " << y;
            }
        }
    }
}

TEST_P(EverySource, InvertTwiceRestoresADirectColourPictureByteForByte)
{
    const Bitmap source = GetParam().make();
    // Palette layouts store the nearest table entry, so a second invert need not land on the first
    // colour.
    if (source.bitsPerPixel() < 15)
        GTEST_SKIP() << "palette layouts store the nearest table entry";
    Bitmap b = source;
    processBitmap(b, Rule{Operation::Invert});
    processBitmap(b, Rule{Operation::Invert});
    EXPECT_TRUE(b == source);
}

TEST_P(EverySource, AStopAfterTheFirstRowEndsThePass)
{
    const Bitmap source = GetParam().make();
    Bitmap b = source;
    int asked = 0;
    // The stop callback says stop on its first call. The pass must then report unfinished and
    // never ask again.
    const bool finished = processBitmap(b, Rule{Operation::Invert}, {false, [&asked] { return ++asked == 1; }});
    EXPECT_FALSE(finished);
    EXPECT_EQ(asked, 1);
    // Palette layouts, 24-bit rows, 8-8-8 masks and layouts worked at their own depth change the
    // bitmap in place. Only the first row may differ.
    if (copyLosesBits(source) || source.bitsPerPixel() <= 8 || source.bitsPerPixel() == 24 ||
        source.masks() == graphics::kMasks888) {
        // Worked in place: the first row is done, the others are as they were.
        for (int y = 1; y < source.height(); ++y)
            EXPECT_TRUE(std::equal(b.row(y).begin(), b.row(y).end(), source.row(y).begin())) << "row " << y;
    } else {
        // On the working-copy path a stop means nothing is drawn back, so the whole source stays
        // unchanged.
        EXPECT_TRUE(b == source) << "the working copy is not drawn back";
    }
}

// Invert may change pixels only: size, format, depth, masks and table are all kept.
TEST_P(EverySource, KeepsSizeFormatAndTable)
{
    const Bitmap source = GetParam().make();
    Bitmap b = source;
    processBitmap(b, Rule{Operation::Invert});
    EXPECT_EQ(b.width(), source.width());
    EXPECT_EQ(b.height(), source.height());
    EXPECT_EQ(b.pixelFormat(), source.pixelFormat());
    EXPECT_EQ(b.bitsPerPixel(), source.bitsPerPixel());
    EXPECT_EQ(b.masks(), source.masks());
    EXPECT_EQ(b.palette(), source.palette());
}

TEST_P(EverySource, ThePassSaysWhetherAColourOrAnEntryChanged)
{
    const Bitmap source = GetParam().make();
    std::vector<Rule> rules(std::begin(kCases), std::end(kCases));
    rules.push_back(windowRule(Operation::Exchange, 0x010203, 0x040506)); // colours no source holds
    // Only layouts of 8 bits or fewer have a table, so only they are run palette-only as well.
    const bool palette = source.bitsPerPixel() <= 8;
    int unchanged = 0;
    for (const bool paletteOnly : {false, true}) {
        if (paletteOnly && !palette)
            continue;
        for (const Rule& rule : rules) {
            Bitmap b = source;
            // Options are palette-only and no stop callback, so every pass must finish.
            const BitmapPass pass = processBitmapPass(b, rule, {paletteOnly, {}});
            EXPECT_TRUE(pass.finished);
            EXPECT_EQ(pass.changed, aColourOrEntryDiffers(source, b))
                << "mode " << modeNumber(rule) << (paletteOnly ? " palette only" : "");
            unchanged += pass.changed ? 0 : 1;
            // Each channel v becomes 255 - v, which never equals v. Inverting therefore always
            // changes some colour or entry.
            if (rule.operation == Operation::Invert) {
                EXPECT_TRUE(pass.changed);
            }
        }
    }
    EXPECT_GE(unchanged, 2) << "the absent colours and the exchange of a colour with itself";
}

// A default bitmap, 0 x 0, zero width and zero height are all left equal to themselves by a pass.
TEST(ProcessBitmap, EmptyBitmapsAreLeftAlone)
{
    const Bitmap sources[] = {Bitmap(), Bitmap(0, 0, PixelFormat::Bit24), Bitmap(0, 7, PixelFormat::Bit8),
                              Bitmap(5, 0, PixelFormat::Bit1)};
    for (const Bitmap& source : sources) {
        Bitmap b = source;
        processBitmap(b, Rule{Operation::Invert});
        EXPECT_EQ(b, source);
    }
}

TEST(ProcessBitmap, InvertTwiceRestoresA24BitPicture)
{
    // An odd width of 101 gives 303 pixel bytes in a row, so the rows carry padding too.
    Bitmap source(101, 13, PixelFormat::Bit24);
    fillRandom(source, 31);
    Bitmap b = source;
    processBitmap(b, Rule{Operation::Invert});
    EXPECT_NE(b, source);
    processBitmap(b, Rule{Operation::Invert});
    EXPECT_EQ(b, source);
}

TEST(ProcessBitmap, ExchangeSwapsWhiteAndBlackOnly)
{
    Bitmap b(3, 1, PixelFormat::Bit24);
    graphics::setPixel(b, 0, 0, 0xFFFFFF);
    graphics::setPixel(b, 1, 0, 0x000000);
    graphics::setPixel(b, 2, 0, 0x0000FF);
    processBitmap(b, windowRule(Operation::Exchange, 0xFFFFFF, 0x000000));
    EXPECT_EQ(b.pixel(0, 0), 0x000000u);
    EXPECT_EQ(b.pixel(1, 0), 0xFFFFFFu);
    EXPECT_EQ(b.pixel(2, 0), 0x0000FFu);
}

// Squared distance in RGB. Black against white gives 3 × 255² = 195075.
long distance(const PaletteEntry& e, graphics::TColor c)
{
    const long dr = long(e.red) - graphics::redOf(c);
    const long dg = long(e.green) - graphics::greenOf(c);
    const long db = long(e.blue) - graphics::blueOf(c);
    return dr * dr + dg * dg + db * db;
}

TEST(ProcessBitmap, InvertedEightBitPictureShowsTheNearestColoursOfItsOwnTable)
{
    Bitmap source(16, 16, PixelFormat::Bit8);
    source.setPalette(randomPalette(256, 51));
    // Index i goes to row i / 16, column i % 16, so each of the 256 entries appears exactly once.
    for (int i = 0; i < 256; ++i)
        source.row(i / 16)[static_cast<std::size_t>(i % 16)] = static_cast<std::uint8_t>(i);
    Bitmap b = source;
    processBitmap(b, Rule{Operation::Invert});
    ASSERT_EQ(b.pixelFormat(), PixelFormat::Bit8);
    ASSERT_EQ(b.palette(), source.palette());
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // XOR with 0xFFFFFF inverts all three channels at once.
            const graphics::TColor inverted = source.pixel(x, y) ^ 0xFFFFFFu;
            long best = std::numeric_limits<long>::max();
            for (const PaletteEntry& e : source.palette())
                best = std::min(best, distance(e, inverted));
            const PaletteEntry& chosen = b.palette()[b.row(y)[static_cast<std::size_t>(x)]];
            // Distances are compared, not indices, so any entry tied for nearest is accepted.
            EXPECT_EQ(distance(chosen, inverted), best) << "pixel " << x << "," << y;
        }
    }
}

// Thirty-two-bit pixels are inverted in their own format. The chosen pixel must be exactly its
// XOR.
TEST(ProcessBitmap, ThirtyTwoBitPictureStaysThirtyTwoBit)
{
    Bitmap b(4, 4, PixelFormat::Bit32);
    fillRandom(b, 61);
    const graphics::TColor before = b.pixel(1, 2);
    processBitmap(b, Rule{Operation::Invert});
    EXPECT_EQ(b.pixelFormat(), PixelFormat::Bit32);
    EXPECT_EQ(b.pixel(1, 2), before ^ 0xFFFFFFu);
}

// One pixel of a layout worked at its own depth, before and after a rule.
struct NativePixelCase {
    const char* name;
    int bitsPerPixel;
    BitMasks masks;
    std::uint32_t before;
    Rule rule;
    std::uint32_t after;
};

// Ten-bit red, green and blue with a two-bit alpha at the top.
constexpr BitMasks k1010102{0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000};
// The same channels with the top two bits in no mask.
constexpr BitMasks k101010{0x3FF00000, 0x000FFC00, 0x000003FF, 0};
constexpr BitMasks k4444{0x0F00, 0x00F0, 0x000F, 0xF000};
constexpr BitMasks k8888{0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
// alpha 2, red 1000, green 1, blue 513; read at 8 bits: red 249, green 0, blue 128
constexpr std::uint32_t kWide = (2u << 30) | (1000u << 20) | (1u << 10) | 513u;
// Packs a 10-10-10 pixel with two bits above it.
constexpr std::uint32_t k10(std::uint32_t alpha, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return (alpha << 30) | (r << 20) | (g << 10) | b;
}

// Invert takes each 10-bit channel to 1023 minus it: 1000 to 23, 1 to 1022, 513 to 510. Alpha
// stays 2. 0xA3CF inverts its three low nibbles to 0xAC30. kWide read at 8 bits is 0x8000F9, so
// both exchanges hit and store red 255, which is 1023 at 10 bits. A miss keeps the low bits that
// 8-bit reading drops.
const NativePixelCase kNativePixels[] = {
    {"invert_1010102_keeps_alpha", 32, k1010102, kWide, Rule{Operation::Invert}, k10(2, 23, 1022, 510)},
    {"invert_101010_keeps_unused_bits", 32, k101010, kWide, Rule{Operation::Invert}, k10(2, 23, 1022, 510)},
    {"invert_4444_keeps_alpha", 16, k4444, 0xA3CF, Rule{Operation::Invert}, 0xAC30},
    {"invert_8888_keeps_alpha", 32, k8888, 0x7F102030, Rule{Operation::Invert}, 0x7FEFDFCF},
    // (249 + 0 + 128) / 3 = 125, stored at 10 bits as 501; inverted 130 as 522
    {"gray_1010102", 32, k1010102, kWide, Rule{Operation::Gray}, k10(2, 501, 501, 501)},
    {"invert_gray_1010102", 32, k1010102, kWide, Rule{Operation::InvertGray}, k10(2, 522, 522, 522)},
    {"exchange_match_1010102", 32, k1010102, kWide, windowRule(Operation::Exchange, 0x8000F9, 0x0000FF),
     k10(2, 1023, 0, 0)},
    {"exchange_second_colour_1010102", 32, k1010102, kWide, windowRule(Operation::Exchange, 0x0000FF, 0x8000F9),
     k10(2, 1023, 0, 0)},
    {"exchange_no_match_keeps_low_bits", 32, k1010102, kWide, windowRule(Operation::Exchange, 0x123456, 0x654321),
     kWide},
};

void PrintTo(const NativePixelCase& c, std::ostream* os)
{
    *os << c.name;
}

class NativePixel : public ::testing::TestWithParam<NativePixelCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, NativePixel, ::testing::ValuesIn(kNativePixels),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_P(NativePixel, RuleAtTheChannelsOwnDepth)
{
    const NativePixelCase& c = GetParam();
    Bitmap b = Bitmap::customLayout(1, 1, c.bitsPerPixel, c.masks);
    // The layout must be one the working copy would lose bits of, or this would not test the
    // native path.
    ASSERT_TRUE(copyLosesBits(b));
    const std::size_t bytes = static_cast<std::size_t>(c.bitsPerPixel / 8);
    // Bytes are written low byte first, the order rawPixel reads them in.
    for (std::size_t i = 0; i < bytes; ++i)
        b.row(0)[i] = static_cast<std::uint8_t>(c.before >> (8 * i));
    processBitmap(b, c.rule);
    EXPECT_EQ(rawPixel(b, 0, 0), c.after) << std::hex << rawPixel(b, 0, 0);
}

// Layouts with 8-bit channels (and the fixed 5-5-5 and 5-6-5) give the working
// copy's bytes; layouts it would lose bits of are worked at their own depth,
// so that inverting twice gives every bit back.
TEST(ProcessBitmapNativeDepth, OnlyLayoutsTheCopyWouldLoseBitsOfLeaveIt)
{
    // Layouts with 8-bit channels, including a custom one with red in the low byte, must give
    // exactly the working copy's bytes.
    const Bitmap copied[] = {
        Bitmap(9, 2, PixelFormat::Bit15), Bitmap(9, 2, PixelFormat::Bit16),
        Bitmap(9, 2, PixelFormat::Bit32), Bitmap(9, 2, PixelFormat::Device),
        Bitmap(9, 2, PixelFormat::Bit24), Bitmap::customLayout(9, 2, 32, BitMasks{0xFF, 0xFF00, 0xFF0000, 0})};
    for (Bitmap source : copied) {
        fillRandom(source, 71);
        expectSameAsWorkingCopy(source, Rule{Operation::Gray});
    }
    // Eight-bit channels with alpha, 5-5-5 with an alpha bit, and 5-6-5 in 32 bits are worked at
    // their own depth. Inverting twice must restore every byte.
    const Bitmap native[] = {Bitmap::customLayout(9, 2, 32, k8888),
                             Bitmap::customLayout(9, 2, 16, BitMasks{0x7C00, 0x03E0, 0x001F, 0x8000}),
                             Bitmap::customLayout(9, 2, 32, graphics::kMasks565)};
    for (Bitmap source : native) {
        fillRandom(source, 72);
        Bitmap b = source;
        processBitmap(b, Rule{Operation::Invert});
        processBitmap(b, Rule{Operation::Invert});
        EXPECT_TRUE(b == source) << "masks " << std::hex << source.masks().red;
    }
}

// Keeps the pixel memory budget of the test to itself.
class BudgetOf {
  public:
    // Saves the current budget and sets the test's own. The destructor puts the saved one back
    // even when an assertion ends the test early.
    explicit BudgetOf(std::size_t bytes) : saved_(graphics::pixelMemoryBudget())
    {
        graphics::setPixelMemoryBudget(bytes);
    }
    ~BudgetOf() { graphics::setPixelMemoryBudget(saved_); }
    // Not copyable, so the saved budget is restored exactly once.
    BudgetOf(const BudgetOf&) = delete;
    BudgetOf& operator=(const BudgetOf&) = delete;

  private:
    std::size_t saved_;
};

TEST(ProcessBitmap, FailureBeforeDrawingBackLeavesTheSourceUnchanged)
{
    // A 15-bit picture within the budget whose 24-bit working copy is not.
    const BudgetOf budget(1 << 20);
    // The 24-bit working copy needs 512 × 3 × 800 = 1,228,800 bytes, above the 1,048,576 budget.
    Bitmap source(512, 800, PixelFormat::Bit15);
    fillRandom(source, 81);
    const Bitmap before = source;
    EXPECT_THROW(processBitmap(source, Rule{Operation::Invert}), graphics::EOutOfResources);
    // The throw comes before anything is drawn back, so the picture is byte for byte as it was.
    EXPECT_TRUE(source == before);
}

TEST(ProcessBitmap, PalettesAndTwentyFourBitRowsNeedNoWorkingCopy)
{
    const BudgetOf budget(1 << 20);
    for (const PixelFormat format : {PixelFormat::Bit1, PixelFormat::Bit8, PixelFormat::Bit24}) {
        // The 24-bit source itself, 960,000 bytes, fits the budget, but a second copy of it would
        // not. So no path here may make one.
        Bitmap b(400, 800, format); // its 24-bit copy would take 960,000 bytes more
        fillRandom(b, 82);
        EXPECT_NO_THROW(processBitmap(b, Rule{Operation::Invert})) << int(graphics::ordinal(format));
    }
}

} // namespace

namespace {

// Exchange with a tolerance, on each path: a pixel within N of colour 1 (in
// every channel) becomes colour 2, one a step further stays.
TEST(ProcessBitmapTolerance, WithinNIsTakenAndNPlusOneIsNot)
{
    // For each tolerance and format, the first pixel is exactly n off colour 1 in red and blue,
    // the second n + 1 off in red. The third is n off colour 2, the fourth n + 1 off. The
    // tolerance applies to both colours.
    for (const int n : {0, 1, 17, 40})
        for (const PixelFormat format : {PixelFormat::Bit24, PixelFormat::Bit32, PixelFormat::Bit8}) {
            Bitmap b(4, 1, format);
            const auto u = [](int v) { return static_cast<std::uint8_t>(v); };
            const graphics::TColor pixels[] = {graphics::rgb(u(100 + n), 100, u(100 - n)),
                                               graphics::rgb(u(100 + n + 1), 100, 100), graphics::rgb(u(n), 0, u(n)),
                                               graphics::rgb(u(n + 1), 0, 0)};
            // The 8-bit table holds each pixel's colour and both rule colours, so every pixel and
            // every result is stored exactly.
            if (format == PixelFormat::Bit8) // the pixels' own colours in the table, and the two colours
                b.setPalette({{u(100 - n), 100, u(100 + n)},
                              {100, 100, u(100 + n + 1)},
                              {u(n), 0, u(n)},
                              {0, 0, u(n + 1)},
                              {100, 100, 100},
                              {0, 0, 0}});
            for (int x = 0; x < 4; ++x)
                graphics::setPixel(b, x, 0, pixels[x]);
            // 0x646464 is 100 in every channel, so channel order does not matter for it.
            Rule rule = windowRule(Operation::Exchange, 0x646464, 0x000000);
            rule.tolerance = n;
            processBitmap(b, rule);
            // Pixels within range swap to the other colour. Those one step further are unchanged.
            const std::vector<graphics::TColor> expected = {0x000000, pixels[1], 0x646464, pixels[3]};
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(b.pixel(x, 0), expected[std::size_t(x)])
                    << "tolerance " << n << " pixel " << x << " format " << int(graphics::ordinal(format));
        }
}

TEST(ProcessBitmapPaletteOnly, ChangesTheTableAndKeepsEveryIndex)
{
    Bitmap b(5, 3, PixelFormat::Bit4);
    b.setPalette(randomPalette(16, 5));
    fillRandom(b, 6);
    const Bitmap before = b;
    // Palette only, with no stop callback.
    const BitmapOptions paletteOnly{true, {}};
    // Only the table is inverted. Every index byte, padding included, stays as it was.
    processBitmap(b, Rule{Operation::Invert}, paletteOnly);
    for (int y = 0; y < b.height(); ++y)
        EXPECT_TRUE(std::equal(b.row(y).begin(), b.row(y).end(), before.row(y).begin()));
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(b.palette()[i].green, 255 - before.palette()[i].green);

    Bitmap rgb(2, 2, PixelFormat::Bit24);
    // A 24-bit bitmap has no table, so asking for palette-only is refused with ERefused.
    EXPECT_THROW(processBitmap(rgb, Rule{Operation::Invert}, paletteOnly), ERefused);
}

} // namespace
