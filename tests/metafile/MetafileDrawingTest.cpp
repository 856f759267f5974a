// SPDX-License-Identifier: GPL-2.0-or-later
// What the state records do to what is drawn after them: the page (mapping
// modes, window and viewport, the world transform), clipping (rectangles,
// regions, clip paths, saved states), paths, and bitmaps placed from their
// source rows. Each row fills or draws red and names pixels that must be red
// or white afterwards.

#include "engine/metafile/MetafileRender.h"
#include "tests/metafile/MetafileFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fixtures::EmfBuilder;
using fixtures::kRed;
using fixtures::WmfBuilder;
using graphics::clWhite;
using metafile::Metafile;
using metafile::MetafileKind;

struct Pixel {
    int x, y;
    std::uint32_t colour;
};

struct Drawing {
    const char* name;
    MetafileKind kind;
    std::vector<std::uint8_t> bytes;
    std::vector<Pixel> expected;
};

void PrintTo(const Drawing& d, std::ostream* os)
{
    *os << d.name;
}

class MetafileDrawingTest : public testing::TestWithParam<Drawing> {};

TEST_P(MetafileDrawingTest, PixelsAreWhereTheStateSaysTheyGo)
{
    const graphics::Bitmap b = metafile::renderMetafile(Metafile::fromBytes(GetParam().bytes, GetParam().kind));
    for (const Pixel& p : GetParam().expected)
        EXPECT_EQ(b.pixel(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
}

// Records of the enhanced metafile used below.
enum : std::uint32_t {
    kMoveTo = 27,
    kExcludeClipRect = 29,
    kSaveDc = 33,
    kRestoreDc = 34,
    kSetWorldTransform = 35,
    kLineTo = 54,
    kBeginPath = 59,
    kEndPath = 60,
    kCloseFigure = 61,
    kFillPath = 62,
    kSelectClipPath = 67,
    kExtSelectClipRgn = 75,
    kStretchDiBits = 81,
};
constexpr std::int32_t kRegionCopy = 5;
constexpr std::uint32_t kHiMetric = 3;
constexpr std::uint32_t kAnisotropic = 8;

// A red brush and no pen: a rectangle fills exactly its box.
EmfBuilder redEmf()
{
    EmfBuilder e;
    e.nullPen().solidBrush(1, kRed);
    return e;
}

// A region of one rectangle, as ExtSelectClipRgn carries it.
std::vector<std::int32_t> regionOf(int l, int t, int r, int b)
{
    return {48, kRegionCopy, 32, 1, 1, 16, l, t, r, b, l, t, r, b};
}

// StretchDIBits of a 2 x 2 bitmap over the whole picture. Rows are stored from
// the bottom: red and blue at the bottom, green and white at the top.
std::vector<std::int32_t> stretchedBitmap()
{
    std::vector<std::int32_t> v{0, 0, 100, 50, // bounds
                                0, 0, 0, 0, 2, 2, // destination x, y; source x, y, width, height
                                80, 40, 120, 16, // bitmap info and bits: where and how long
                                0, 0x00CC0020, 100, 50};
    const std::vector<std::int32_t> info{40, 2, 2, 1 | (24 << 16), 0, 16, 0, 0, 0, 0};
    v.insert(v.end(), info.begin(), info.end());
    // Pixels B G R: red, blue, padding; green, white, padding.
    for (std::uint32_t word : {0xFFFF0000u, 0x00000000u, 0xFF00FF00u, 0x0000FFFFu})
        v.push_back(static_cast<std::int32_t>(word));
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MetafileDrawingTest,
    testing::Values(
        // 0.01 mm units, y upwards: 26.46 units a pixel on the 96 dpi reference.
        Drawing{"hiMetricPage", MetafileKind::Enhanced,
                redEmf().mapMode(kHiMetric).rectangle(265, -265, 1323, -794).bytes(),
                {{30, 20, kRed}, {30, 40, clWhite}, {5, 5, clWhite}}},
        Drawing{"anisotropicWindow", MetafileKind::Enhanced,
                redEmf().mapMode(kAnisotropic).windowExt(200, 100).viewportExt(100, 50).rectangle(20, 20, 100, 60).bytes(),
                {{30, 20, kRed}, {60, 20, clWhite}, {30, 40, clWhite}}},
        // A quarter turn: x' = 60 - y, y' = x.
        Drawing{"worldTransformTurns", MetafileKind::Enhanced,
                redEmf().floats(kSetWorldTransform, {0, 1, -1, 0, 60, 0}).rectangle(0, 0, 20, 10).bytes(),
                {{55, 10, kRed}, {45, 10, clWhite}, {55, 25, clWhite}}},
        Drawing{"clipPath", MetafileKind::Enhanced,
                redEmf()
                    .record(kBeginPath, {})
                    .rectangle(0, 0, 50, 50)
                    .record(kEndPath, {})
                    .record(kSelectClipPath, {kRegionCopy})
                    .rectangle(0, 0, 100, 50)
                    .bytes(),
                {{25, 25, kRed}, {75, 25, clWhite}}},
        Drawing{"clipRegion", MetafileKind::Enhanced,
                redEmf().record(kExtSelectClipRgn, regionOf(50, 0, 100, 50)).rectangle(0, 0, 100, 50).bytes(),
                {{25, 25, clWhite}, {75, 25, kRed}}},
        Drawing{"excludedRectangle", MetafileKind::Enhanced,
                redEmf().record(kExcludeClipRect, {40, 0, 60, 50}).rectangle(0, 0, 100, 50).bytes(),
                {{20, 25, kRed}, {50, 25, clWhite}, {80, 25, kRed}}},
        Drawing{"restoredStateDropsItsClip", MetafileKind::Enhanced,
                redEmf()
                    .record(kSaveDc, {})
                    .intersectClip(0, 0, 10, 10)
                    .record(kRestoreDc, {-1})
                    .rectangle(0, 0, 100, 50)
                    .bytes(),
                {{50, 25, kRed}}},
        Drawing{"filledPath", MetafileKind::Enhanced,
                redEmf()
                    .record(kBeginPath, {})
                    .record(kMoveTo, {10, 10})
                    .record(kLineTo, {90, 10})
                    .record(kLineTo, {50, 45})
                    .record(kCloseFigure, {})
                    .record(kEndPath, {})
                    .record(kFillPath, {0, 0, 100, 50})
                    .bytes(),
                {{50, 20, kRed}, {12, 40, clWhite}}},
        Drawing{"bitmapRowsFromTheBottom", MetafileKind::Enhanced,
                EmfBuilder().record(kStretchDiBits, stretchedBitmap()).bytes(),
                {{25, 12, 0x00FF00}, {75, 12, clWhite}, {25, 37, kRed}, {75, 37, fixtures::kBlue}}},
        Drawing{"wmfClipRectangle", MetafileKind::Windows,
                WmfBuilder()
                    .pen(5, 0)
                    .solidBrush(kRed)
                    .record(0x0416, {30 * 15, 30 * 15, 0, 0}) // IntersectClipRect bottom, right, top, left
                    .rectangle(0, 0, 100, 50)
                    .bytes(),
                {{10, 10, kRed}, {40, 10, clWhite}, {10, 40, clWhite}}},
        Drawing{"wmfExcludedRectangle", MetafileKind::Windows,
                WmfBuilder()
                    .pen(5, 0)
                    .solidBrush(kRed)
                    .record(0x0415, {50 * 15, 60 * 15, 0, 40 * 15}) // ExcludeClipRect
                    .rectangle(0, 0, 100, 50)
                    .bytes(),
                {{20, 25, kRed}, {50, 25, clWhite}, {80, 25, kRed}}}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
