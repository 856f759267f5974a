// SPDX-License-Identifier: GPL-2.0-or-later
// Text of metafiles drawn where the records put it: each character at the
// place its record's spacing array gives (and its rise, ETO_PDY), aligned,
// turned, clipped and backed as the device context says. Checked by where the
// ink lands: boxes that must hold some of the colour and boxes that must hold
// none of it. Each fixture spaces its characters far apart, so a renderer that
// lays a string out with its own advances puts ink into the gaps.

#include "engine/metafile/MetafileRender.h"
#include "tests/metafile/MetafileFixtures.h"
#include "tests/support/Corpus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fixtures::kBlue;
using fixtures::kRed;
using fixtures::WmfBuilder;
using metafile::Metafile;
using metafile::MetafileKind;

struct Box {
    int x0, y0, x1, y1; // pixels, inclusive
    std::uint32_t colour = kBlue;
};

struct Placement {
    const char* name;
    MetafileKind kind;
    std::vector<std::uint8_t> bytes;
    std::vector<Box> inked; // each holds at least one pixel of its colour
    std::vector<Box> clear; // none holds a pixel of its colour
};

void PrintTo(const Placement& p, std::ostream* os)
{
    *os << p.name;
}

int count(const graphics::Bitmap& b, const Box& box)
{
    int n = 0;
    for (int y = std::max(0, box.y0); y <= std::min(b.height() - 1, box.y1); ++y)
        for (int x = std::max(0, box.x0); x <= std::min(b.width() - 1, box.x1); ++x)
            n += b.pixel(x, y) == box.colour;
    return n;
}

std::string describe(const Box& b)
{
    return "[" + std::to_string(b.x0) + "," + std::to_string(b.y0) + "]-[" + std::to_string(b.x1) + "," +
           std::to_string(b.y1) + "]";
}

class TextPlacementTest : public testing::TestWithParam<Placement> {};

TEST_P(TextPlacementTest, InkLandsWhereTheRecordsPutIt)
{
    const graphics::Bitmap b = metafile::renderMetafile(Metafile::fromBytes(GetParam().bytes, GetParam().kind));
    for (const Box& box : GetParam().inked)
        EXPECT_GT(count(b, box), 0) << "no ink in " << describe(box);
    for (const Box& box : GetParam().clear)
        EXPECT_EQ(count(b, box), 0) << "ink in " << describe(box);
}

constexpr int kBaseline = 24;
constexpr int kRight = 2;
constexpr int kCenter = 6;
constexpr int kBottom = 8;
constexpr int kUpdateCp = 1;
constexpr int kOpaque = 2;
constexpr int kClipped = 4;
constexpr int kPdy = 0x2000;

// Blue text on a transparent background, characters 20 pixels high.
WmfBuilder wmfText(int align, const fixtures::FontSpec& font = {}, int width = 100, int height = 60)
{
    WmfBuilder w(width, height);
    w.transparentText().textColor(kBlue).font(font).textAlign(align);
    return w;
}

// The same in an enhanced metafile: logical units are pixels.
fixtures::EmfBuilder emfText(std::uint32_t align, const fixtures::FontSpec& font = {})
{
    fixtures::EmfBuilder e(100, 60);
    e.transparentText().textColor(kBlue).font(1, font).textAlign(align);
    return e;
}

constexpr std::uint32_t kGlyphIndex = 0x10;

// Three characters 35 pixels apart from x = 5: ink at 5, 40 and 75, none between.
const std::vector<Box> kThreeApart{{5, 10, 18, 36}, {40, 10, 53, 36}, {75, 10, 88, 36}};
const std::vector<Box> kGapsBetween{{21, 0, 38, 59}, {56, 0, 73, 59}};

INSTANTIATE_TEST_SUITE_P(
    Wmf, TextPlacementTest,
    testing::Values(
        Placement{"spacingArray", MetafileKind::Windows,
                  wmfText(kBaseline).extTextOut(5, 35, "ABC", {35, 35, 35}).bytes(), kThreeApart, kGapsBetween},
        Placement{"symbolRun", MetafileKind::Windows,
                  wmfText(kBaseline, {20, "Symbol", 2}).extTextOut(5, 35, "==-", {35, 35, 35}).bytes(),
                  {{5, 18, 16, 34}, {40, 18, 51, 34}, {75, 18, 86, 34}}, kGapsBetween},
        Placement{"doubleByteCharacters", MetafileKind::Windows,
                  wmfText(kBaseline, {20, "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e", 128})
                      .extTextOut(5, 35, "\x95\x5c\x95\x5c", {35, 0, 35, 0})
                      .bytes(),
                  {{5, 10, 24, 38}, {40, 10, 59, 38}}, {{27, 0, 38, 59}}},
        Placement{"risesWithPdy", MetafileKind::Windows,
                  wmfText(kBaseline).extTextOut(5, 50, "AB", {35, 0}, kPdy, {}, {15, 0}).bytes(),
                  {{5, 32, 18, 50}, {40, 17, 53, 35}}, {{40, 38, 59, 59}, {0, 0, 25, 30}}},
        Placement{"alignedRight", MetafileKind::Windows,
                  wmfText(kBaseline | kRight).extTextOut(95, 35, "AB", {35, 35}).bytes(),
                  {{25, 10, 38, 36}, {60, 10, 73, 36}}, {{0, 0, 23, 59}, {41, 0, 58, 59}, {96, 0, 99, 59}}},
        Placement{"alignedCentre", MetafileKind::Windows,
                  wmfText(kBaseline | kCenter).extTextOut(60, 35, "AB", {35, 35}).bytes(),
                  {{25, 10, 38, 36}, {60, 10, 73, 36}}, {{0, 0, 23, 59}, {41, 0, 58, 59}, {96, 0, 99, 59}}},
        Placement{"alignedTop", MetafileKind::Windows, wmfText(0).extTextOut(5, 10, "A", {35}).bytes(),
                  {{5, 11, 18, 30}}, {{0, 0, 99, 10}, {0, 32, 99, 59}}},
        Placement{"alignedBottom", MetafileKind::Windows, wmfText(kBottom).extTextOut(5, 40, "A", {35}).bytes(),
                  {{5, 18, 18, 39}}, {{0, 0, 99, 17}, {0, 40, 99, 59}}},
        Placement{"followsCurrentPosition", MetafileKind::Windows,
                  wmfText(kBaseline | kUpdateCp)
                      .moveTo(5, 35)
                      .extTextOut(0, 0, "A", {50})
                      .extTextOut(0, 0, "B", {10})
                      .bytes(),
                  {{5, 10, 18, 36}, {55, 10, 68, 36}}, {{21, 0, 53, 59}, {71, 0, 99, 59}}},
        Placement{"turnedByEscapement", MetafileKind::Windows,
                  wmfText(kBaseline, {20, "Arial", 0, 900}).extTextOut(50, 55, "AB", {30, 30}).bytes(),
                  {{33, 25, 50, 55}, {33, 0, 50, 24}}, {{53, 0, 99, 59}, {0, 0, 30, 59}}},
        Placement{"opaqueBackground", MetafileKind::Windows,
                  WmfBuilder(100, 60)
                      .opaqueText()
                      .backColor(kRed)
                      .textColor(kBlue)
                      .font(20)
                      .textAlign(kBaseline)
                      .extTextOut(5, 35, "A", {30})
                      .bytes(),
                  {{5, 10, 18, 36}, {32, 16, 34, 18, kRed}, {32, 37, 34, 39, kRed}},
                  {{0, 0, 99, 14, kRed}, {0, 41, 99, 59, kRed}, {36, 0, 99, 59, kRed}}},
        Placement{"opaqueRectangle", MetafileKind::Windows,
                  wmfText(kBaseline).backColor(kRed).extTextOut(5, 35, "A", {30}, kOpaque, {60, 0, 90, 60}).bytes(),
                  {{5, 10, 18, 36}, {60, 0, 60, 59, kRed}, {89, 0, 89, 59, kRed}},
                  {{0, 0, 59, 59, kRed}, {90, 0, 99, 59, kRed}}},
        Placement{"clippedToRectangle", MetafileKind::Windows,
                  wmfText(kBaseline).extTextOut(5, 35, "ABC", {35, 35, 35}, kClipped, {0, 0, 30, 60}).bytes(),
                  {{5, 10, 18, 36}}, {{30, 0, 99, 59}}},
        Placement{"withoutPlaceableHeader", MetafileKind::Windows,
                  WmfBuilder(120, 60, false)
                      .transparentText()
                      .textColor(kBlue)
                      .font(20)
                      .textAlign(kBaseline)
                      .extTextOut(100, 35, "A", {15})
                      .bytes(),
                  {{100, 10, 113, 36}}, {{0, 0, 97, 59}}}),
    [](const auto& row) { return std::string(row.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Emf, TextPlacementTest,
    testing::Values(
        Placement{"spacingArray", MetafileKind::Enhanced,
                  emfText(kBaseline).extTextOut(5, 35, u"ABC", {35, 35, 35}).bytes(), kThreeApart, kGapsBetween},
        // Symbol fonts' codes as Windows keeps them, at U+F0xx.
        Placement{"symbolRun", MetafileKind::Enhanced,
                  emfText(kBaseline, {20, "Symbol", 2}).extTextOut(5, 35, u"\uF03D\uF03D\uF02D", {35, 35, 35}).bytes(),
                  {{5, 18, 16, 34}, {40, 18, 51, 34}, {75, 18, 86, 34}}, kGapsBetween},
        Placement{"risesWithPdy", MetafileKind::Enhanced,
                  emfText(kBaseline).extTextOut(5, 50, u"AB", {35, 0}, kPdy, {0, 0, -1, -1}, {15, 0}).bytes(),
                  {{5, 32, 18, 50}, {40, 17, 53, 35}}, {{40, 38, 59, 59}, {0, 0, 25, 30}}},
        Placement{"alignedRight", MetafileKind::Enhanced,
                  emfText(kBaseline | kRight).extTextOut(95, 35, u"AB", {35, 35}).bytes(),
                  {{25, 10, 38, 36}, {60, 10, 73, 36}}, {{0, 0, 23, 59}, {41, 0, 58, 59}, {96, 0, 99, 59}}},
        Placement{"clippedToRectangle", MetafileKind::Enhanced,
                  emfText(kBaseline).extTextOut(5, 35, u"ABC", {35, 35, 35}, kClipped, {0, 0, 30, 60}).bytes(),
                  {{5, 10, 18, 36}}, {{30, 0, 99, 59}}},
        Placement{"clippedByTheClipRect", MetafileKind::Enhanced,
                  emfText(kBaseline).intersectClip(0, 0, 30, 60).extTextOut(5, 35, u"ABC", {35, 35, 35}).bytes(),
                  {{5, 10, 18, 36}}, {{30, 0, 99, 59}}},
        // Glyphs 36 and 37 of Arial are "A" and "B"; glyph 700 has no name
        // without the font itself and is left out, not drawn as a wrong letter.
        Placement{"glyphIndices", MetafileKind::Enhanced,
                  emfText(kBaseline).extTextOut(5, 35, u"\u0024\u0025\u02BC", {35, 35, 35}, kGlyphIndex).bytes(),
                  {{5, 10, 18, 36}, {40, 10, 53, 36}}, {{56, 0, 99, 59}}},
        // A window that turns the y axis over (y up from the bottom) mirrors the
        // escapement: 270 degrees reads upwards, as a vertical axis label does.
        Placement{"upwardsInAWindowTurnedOver", MetafileKind::Enhanced,
                  fixtures::EmfBuilder(100, 60)
                      .mapMode(8)
                      .windowExt(100, -60)
                      .viewportExt(100, 60)
                      .windowOrg(0, 60)
                      .transparentText()
                      .textColor(kBlue)
                      .font(1, {20, "Arial", 0, 2700})
                      .textAlign(kBaseline)
                      .extTextOut(50, 5, u"AB", {30, 30})
                      .bytes(),
                  {{33, 25, 50, 55}, {33, 0, 50, 24}}, {{0, 57, 99, 59}, {53, 0, 99, 59}}}),
    [](const auto& row) { return std::string(row.param.name); });

// An equation picture written by an equation editor: a run of symbols "==-"
// in the Symbol font with a spacing array that puts the second "=" at x = 2348
// and the "−" at 3915 (of 4480 logical units across 187 pixels), baseline at
// y = 768 (of 1344 down 56 pixels).
TEST(EquationPicture, SymbolsLandAtTheirSpacingArraysPlaces)
{
    const std::string path = testsupport::corpusFile("wmf/libreoffice/libreoffice_image81.wmf");
    const graphics::Bitmap b = metafile::renderMetafile(Metafile::loadFile(path, MetafileKind::Windows));
    ASSERT_EQ(b.width(), 187);
    const auto px = [](int units) { return units * 187 / 4480; };
    const int baseline = 768 * 56 / 1344;
    const auto inkIn = [&](int x0, int x1, int y0, int y1) {
        return count(b, {x0, y0, x1, y1, graphics::clBlack});
    };
    // "=" and "−" are bars above the baseline; the column of each character's
    // start holds ink from the start to a few pixels on.
    EXPECT_GT(inkIn(px(2348), px(2348) + 8, baseline - 8, baseline - 2), 4) << "second =";
    EXPECT_GT(inkIn(px(3915), px(3915) + 8, baseline - 8, baseline - 2), 4) << "minus";
    EXPECT_GT(inkIn(px(407), px(407) + 8, baseline - 8, baseline - 2), 4) << "first =";
}

} // namespace
