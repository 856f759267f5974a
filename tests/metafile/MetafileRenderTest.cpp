// SPDX-License-Identifier: GPL-2.0-or-later
// Metafiles drawn at their own size on white, with exact colours and no
// anti-aliasing: every pixel is one of the colours the metafile uses.

#include "engine/metafile/MetafileRender.h"
#include "engine/graphics/Errors.h"
#include "engine/metafile/SvgRoot.h"
#include "tests/metafile/MetafileFixtures.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using graphics::TColor;
using metafile::Metafile;
using metafile::MetafileKind;

// Collects every distinct pixel colour by scanning all rows and columns. A zero-sized bitmap gives
// an empty set, which makes the set comparisons below fail rather than pass.
std::set<TColor> coloursOf(const graphics::Bitmap& b)
{
    std::set<TColor> colours;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            colours.insert(b.pixel(x, y));
    return colours;
}

// One parameter row. The name becomes the instance's suffix, and the kind tells fromBytes how to
// parse the bytes.
struct Shapes {
    const char* name;
    MetafileKind kind;
    std::vector<std::uint8_t> bytes;
};

class ShapesTest : public testing::TestWithParam<Shapes> {
  protected:
    // Decodes the row's bytes and renders them at the metafile's own size, which the tests below
    // expect to be 100 by 50 pixels.
    graphics::Bitmap render() const
    {
        return metafile::renderMetafile(Metafile::fromBytes(GetParam().bytes, GetParam().kind));
    }
};

TEST_P(ShapesTest, HasTheMetafilesSizeAndIsDeviceDependent)
{
    const graphics::Bitmap b = render();
    EXPECT_EQ(b.width(), 100);
    EXPECT_EQ(b.height(), 50);
    EXPECT_EQ(b.pixelFormat(), graphics::PixelFormat::Device);
}

TEST_P(ShapesTest, FillsShapesWithTheirExactColours)
{
    const graphics::Bitmap b = render();
    EXPECT_EQ(b.pixel(2, 2), graphics::clWhite) << "outside every shape";
    EXPECT_EQ(b.pixel(20, 17), fixtures::kRed) << "inside the rectangle";
    EXPECT_EQ(b.pixel(55, 25), fixtures::kBlue) << "inside the ellipse";
    EXPECT_EQ(b.pixel(85, 40), fixtures::kGreen) << "inside the triangle";
    EXPECT_EQ(b.pixel(55, 48), graphics::clWhite) << "below the ellipse";
}

TEST_P(ShapesTest, StretchesOntoAnotherSize)
{
    // Twice as wide, three times as high (a preview draws at its own size).
    const graphics::Bitmap b =
        metafile::renderMetafile(Metafile::fromBytes(GetParam().bytes, GetParam().kind), 200, 150);
    EXPECT_EQ(b.width(), 200);
    EXPECT_EQ(b.height(), 150);
    // The scale is 2 across and 3 down. So (20,17) in the plain render maps to (40,51), and
    // (55,25) maps to (110,75). (80,51) maps back to (40,17), which lies right of the rectangle.
    EXPECT_EQ(b.pixel(40, 51), fixtures::kRed) << "inside the rectangle";
    EXPECT_EQ(b.pixel(110, 75), fixtures::kBlue) << "inside the ellipse";
    EXPECT_EQ(b.pixel(80, 51), graphics::clWhite) << "right of the rectangle";
}

TEST_P(ShapesTest, DrawsTheOutlineOnTheEllipsesEdge)
{
    const graphics::Bitmap b = render();
    // Scans row 25 from x = 38 to 46 and passes on any single black pixel, so the outline may land
    // a few pixels either way along that row.
    bool outline = false;
    for (int x = 38; x <= 46; ++x)
        outline = outline || b.pixel(x, 25) == fixtures::kBlack;
    EXPECT_TRUE(outline);
}

TEST_P(ShapesTest, UsesNoColourBetweenItsColours)
{
    const std::set<TColor> expected{graphics::clWhite, fixtures::kRed, fixtures::kBlue, fixtures::kGreen,
                                    fixtures::kBlack};
    // Any colour outside the five fails, such as a blend between two of them. std::hex prints the
    // unexpected colour in hexadecimal.
    for (TColor c : coloursOf(render()))
        EXPECT_TRUE(expected.count(c)) << std::hex << c;
}

// Runs every ShapesTest over the same shapes, once as an enhanced and once as a Windows metafile.
// The lambda turns each row's name into the instance suffix, which gtest requires to be letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, ShapesTest,
                         testing::Values(Shapes{"emf", MetafileKind::Enhanced, fixtures::shapesEmf()},
                                         Shapes{"wmf", MetafileKind::Windows, fixtures::shapesWmf()}),
                         [](const auto& row) { return std::string(row.param.name); });

struct Text {
    const char* name;
    MetafileKind kind;
    std::vector<std::uint8_t> bytes;
};

class TextTest : public testing::TestWithParam<Text> {};

TEST_P(TextTest, DrawsGlyphsInTheTextColourOnly)
{
    const graphics::Bitmap b = metafile::renderMetafile(Metafile::fromBytes(GetParam().bytes, GetParam().kind));
    const std::set<TColor> colours = coloursOf(b);
    // Exact set equality: blue must appear and nothing but white and blue may, so blended glyph
    // edges fail.
    EXPECT_EQ(colours, (std::set<TColor>{graphics::clWhite, fixtures::kBlue}));
    int inked = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            inked += b.pixel(x, y) == fixtures::kBlue;
    // The set check alone passes on a single blue pixel. Requiring more than 40 shows that a whole
    // word was drawn.
    EXPECT_GT(inked, 40) << "the word is drawn";
}

// Transparent text keeps the background colour out of the render, so only white and blue can
// appear. Each kind is built with its own record builder.
INSTANTIATE_TEST_SUITE_P(Kinds, TextTest,
                         testing::Values(Text{"emf", MetafileKind::Enhanced,
                                              fixtures::EmfBuilder()
                                                  .transparentText()
                                                  .textColor(fixtures::kBlue)
                                                  .font(1, -20, u"Arial")
                                                  .text(10, 10, u"Word")
                                                  .bytes()},
                                         Text{"wmf", MetafileKind::Windows,
                                              fixtures::WmfBuilder()
                                                  .transparentText()
                                                  .textColor(fixtures::kBlue)
                                                  .font(20)
                                                  .textOut(10, 10, "Word")
                                                  .bytes()}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(MetafileRender, EmptyMetafileIsWhite)
{
    const graphics::Bitmap b =
        metafile::renderMetafile(Metafile::fromBytes(fixtures::WmfBuilder(7, 3).bytes(), MetafileKind::Windows));
    // A 7 by 3 Windows metafile with no drawing records. The set must be exactly white, so every
    // pixel is background.
    EXPECT_EQ(coloursOf(b), std::set<TColor>{graphics::clWhite});
}

TEST(MetafileRender, DamagedRecordKeepsWhatCameBefore)
{
    // A rectangle record cut to one parameter: skipped; the one before stays.
    auto bytes = fixtures::WmfBuilder()
                     .pen(5, 0)
                     .solidBrush(fixtures::kRed)
                     .rectangle(0, 0, 50, 50)
                     .record(0x041B, {10})
                     .bytes();
    const graphics::Bitmap b = metafile::renderMetafile(Metafile::fromBytes(bytes, MetafileKind::Windows));
    // (10,10) lies inside the rectangle drawn before the damaged record. Red there shows that the
    // damaged record did not discard that earlier drawing.
    EXPECT_EQ(b.pixel(10, 10), fixtures::kRed);
}

TEST(MetafileRender, RecordClaimingMoreThanTheFileEndsPlaying)
{
    auto bytes = fixtures::WmfBuilder().pen(5, 0).solidBrush(fixtures::kRed).rectangle(0, 0, 50, 50).bytes();
    // The six bytes go in before the last six bytes of the file, after the rectangle's records, so
    // the earlier drawing must survive whatever the inserted record claims.
    bytes.insert(bytes.end() - 6, {0xFF, 0xFF, 0xFF, 0x7F, 0x1B, 0x04});
    const graphics::Bitmap b = metafile::renderMetafile(Metafile::fromBytes(bytes, MetafileKind::Windows));
    EXPECT_EQ(b.pixel(10, 10), fixtures::kRed);
}

TEST(MetafileRender, EmfRecordClaimingMoreThanTheFileEndsPlaying)
{
    // A rectangle, then a record whose size runs past the end: the rectangle stays.
    auto bytes = fixtures::EmfBuilder().nullPen().solidBrush(1, fixtures::kRed).rectangle(0, 0, 50, 50).bytes();
    fixtures::ByteWriter w;
    w.u32(43);
    w.u32(0x10000);
    // Inserting 20 bytes before the end places the eight written bytes after the rectangle record.
    bytes.insert(bytes.end() - 20, w.bytes.begin(), w.bytes.end());
    const graphics::Bitmap b = metafile::renderMetafile(Metafile::fromBytes(bytes, MetafileKind::Enhanced));
    EXPECT_EQ(b.pixel(10, 10), fixtures::kRed);
    // (70,10) lies right of the rectangle's 0 to 50 span. White there shows that the overrunning
    // record drew nothing.
    EXPECT_EQ(b.pixel(70, 10), graphics::clWhite);
}

TEST(SvgRoot, ReplacesOnlyTheRootStartTag)
{
    std::string doc = "<?xml version=\"1.0\"?>\n<svg width=\"9\" height=\"9\">\n<svgx/><rect/></svg>";
    // "<svgx/>" begins like the root tag but is left alone, and the XML declaration before the
    // root is kept.
    metafile::replaceSvgRoot(doc, "<svg new>");
    EXPECT_EQ(doc, "<?xml version=\"1.0\"?>\n<svg new>\n<svgx/><rect/></svg>");
}

TEST(SvgRoot, TurnsAntiAliasingOffAndStretchesTheView)
{
    // The four numbers become the viewBox. preserveAspectRatio "none" lets the view stretch to the
    // width and height on each axis independently.
    const std::string tag = metafile::svgRootTag(10, 20, {1, 2, 3, 4});
    for (const char* part : {"width=\"10\"", "height=\"20\"", "viewBox=\"1 2 3 4\"", "preserveAspectRatio=\"none\"",
                             "shape-rendering=\"crispEdges\"", "text-rendering=\"optimizeSpeed\""})
        EXPECT_NE(tag.find(part), std::string::npos) << part;
}

} // namespace
