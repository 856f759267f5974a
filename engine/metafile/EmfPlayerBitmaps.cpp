// SPDX-License-Identifier: GPL-2.0-or-later
// The enhanced metafile player's bitmap records and gradient fills.

#include "engine/metafile/EmfConstants.h"
#include "engine/metafile/EmfPlayer.h"
#include "engine/metafile/GdiBitmaps.h"

#include <algorithm>
#include <cmath>

namespace metafile {

namespace {

// Each side of the triangle is cut into 12 steps; the grid yields 78 upward and 66 downward small
// triangles, 144 in all, each filled with one colour.
constexpr int kTriangleSteps = 12; // a gradient triangle as 144 flat ones
// A gradient vertex holds x and y as 32-bit integers at 0 and 4, then 16-bit colour channels from
// offset 8 (red, green and blue at 8, 10 and 12).
constexpr std::size_t kVertexSize = 16;

// Each channel keeps the high byte of its 16-bit value, so 0xFF00 gives 0xFF and 0x80FF gives
// 0x80; red lands in the low byte, green in the next and blue in bits 16 to 23.
graphics::TColor vertexColour(const EmfRecord& r, std::size_t at)
{
    // 16 bits a channel; the high byte is the colour.
    const auto channel = [&](std::size_t c) { return static_cast<std::uint32_t>(r.u32(at + c) & 0xFFFF) >> 8; };
    return channel(8) | (channel(10) << 8) | (channel(12) << 16);
}

// Weights each channel of the three colours by wa, wb and wc, then rounds and clamps to 0..255;
// with weights of 1/3 each, red channels 0, 144 and 255 give 133.
graphics::TColor mix(graphics::TColor a, graphics::TColor b, graphics::TColor c, double wa, double wb, double wc)
{
    const auto channel = [&](int shift) {
        const double v = wa * ((a >> shift) & 0xFF) + wb * ((b >> shift) & 0xFF) + wc * ((c >> shift) & 0xFF);
        return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

// False as soon as any of the six coefficients is infinite or NaN.
bool finite(const Affine& t)
{
    for (double v : {t.a, t.b, t.c, t.d, t.e, t.f})
        if (!std::isfinite(v))
            return false;
    return true;
}

// The source box through the source device context's transform: its pixels.
void throughSource(const Affine& xform, BitmapSource& s)
{
    // A non-finite or singular transform leaves the box in the record's own units. Otherwise two
    // opposite corners are mapped and the box is rebuilt from their minimum and distance, so a
    // mirroring transform still gives a positive size: with x scaled by -1, x 5 and width 4 become
    // x -9 and width 4.
    if (!finite(xform) || xform.determinant() == 0)
        return;
    const DrawingPoint a = xform.apply(s.x, s.y);
    const DrawingPoint b = xform.apply(s.x + s.width, s.y + s.height);
    s = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y), s.fromBottom, s.stretched};
}

} // namespace

// Maps the unit square onto the destination as the page and world transform place it: (0,0) goes
// to the mapped origin, (1,0) adds the mapped width vector and (0,1) the mapped height vector, so
// a rotated or sheared page gives a parallelogram instead of a box.
Affine EmfPlayer::destination(double x, double y, double width, double height) const
{
    const DrawingPoint origin = dc_.toDrawing.apply(x, y);
    const DrawingPoint across = dc_.toDrawing.applyLinear(width, 0);
    const DrawingPoint down = dc_.toDrawing.applyLinear(0, height);
    return {across.x, across.y, down.x, down.y, origin.x, origin.y};
}

// Returns false for any record type not listed here and true once the record has been played.
bool EmfPlayer::playBitmap(const EmfRecord& r)
{
    switch (r.type()) {
    case emf::kBitBlt:
    case emf::kStretchBlt:
    case emf::kMaskBlt:
    case emf::kAlphaBlend:
    case emf::kTransparentBlt:
        blit(r);
        return true;
    case emf::kStretchDiBits:
    case emf::kSetDiBitsToDevice:
        dibits(r);
        return true;
    case emf::kPlgBlt:
        plgBlt(r);
        return true;
    case emf::kGradientFill:
        gradientFill(r);
        return true;
    default:
        return false;
    }
}

// BitBlt, StretchBlt, MaskBlt (the mask passed over), AlphaBlend (its constant
// alpha kept) and TransparentBlt (drawn whole): one layout up to the source
// bitmap; the stretching ones give the source's size after it.
void EmfPlayer::blit(const EmfRecord& r)
{
    // The destination follows the record's type, size and bounds: its origin at 24 and 28 and its
    // size at 32 and 36, in logical units.
    const double x = r.i32(24), y = r.i32(28), cx = r.i32(32), cy = r.i32(36);
    // AlphaBlend and TransparentBlt have no raster operation at 40 (AlphaBlend keeps its blend
    // function there), so they draw as a plain source copy.
    const bool blend = r.type() == emf::kAlphaBlend || r.type() == emf::kTransparentBlt;
    const std::uint32_t rop = blend ? gdi::kRopSrcCopy : r.u32(40);
    const std::uint32_t cbBmi = r.u32(88);
    if (cbBmi == 0) {
        // No source: the raster operation with the brush alone.
        painter_.rasterFill(shapes_.rectangle(x, y, x + cx, y + cy, false), rop);
        return;
    }
    BitmapSource source;
    source.x = r.i32(44);
    source.y = r.i32(48);
    // Only StretchBlt and the two blending records give the source size, at 100 and 104; BitBlt
    // and MaskBlt copy a source as large as the destination.
    const bool stretched = r.type() == emf::kStretchBlt || blend;
    source.width = stretched ? r.i32(100) : cx;
    source.height = stretched ? r.i32(104) : cy;
    source.stretched = stretched;
    // The source device context's transform sits at 52 and turns the source box into the bitmap's
    // pixels.
    throughSource(r.xform(52), source);
    // The bitmap info's offset and size are read at 84 and 88, the bits' at 92 and 96; when
    // placeBitmap gives nothing, nothing is drawn.
    auto image = placeBitmap(dibPicture(r.bytes(r.u32(84), cbBmi), r.bytes(r.u32(92), r.u32(96))), source,
                             destination(x, y, cx, cy), rop);
    if (!image)
        return;
    // A constant alpha of 128 gives an opacity of about 0.502.
    if (r.type() == emf::kAlphaBlend)
        image->opacity = r.u8(42) / 255.0; // the constant alpha of the blend function
    painter_.image(*image);
}

// StretchDIBits and SetDIBitsToDevice: the source box counts rows from the
// bitmap's bottom; the latter copies without stretching, at the device's size.
void EmfPlayer::dibits(const EmfRecord& r)
{
    // Only StretchDIBits carries a destination size (at 72 and 76) and a raster operation (at 68);
    // SetDIBitsToDevice copies its source as it is.
    const bool stretch = r.type() == emf::kStretchDiBits;
    BitmapSource source;
    source.x = r.i32(32);
    source.y = r.i32(36);
    source.width = r.i32(40);
    source.height = r.i32(44);
    source.fromBottom = true;
    source.stretched = stretch;
    const double x = r.i32(24), y = r.i32(28);
    Affine placed;
    if (stretch) {
        placed = destination(x, y, r.i32(72), r.i32(76));
    } else {
        // Without stretching only the origin goes through the page transform; the bitmap keeps one
        // source pixel per drawing unit, so a source 100 rows tall covers 100 units whatever the
        // page's scale, and a negative source size counts by its magnitude.
        const DrawingPoint origin = dc_.toDrawing.apply(x, y);
        placed = {std::abs(source.width), 0, 0, std::abs(source.height), origin.x, origin.y};
    }
    const std::uint32_t rop = stretch ? r.u32(68) : gdi::kRopSrcCopy;
    const std::uint32_t cbBmi = r.u32(52);
    if (cbBmi == 0) {
        painter_.rasterFill(shapes_.rectangle(x, y, x + r.i32(72), y + r.i32(76), false), rop);
        return;
    }
    // The bitmap info's offset and size sit at 48 and 52, the bits' at 56 and 60.
    if (const auto image =
            placeBitmap(dibPicture(r.bytes(r.u32(48), cbBmi), r.bytes(r.u32(56), r.u32(60))), source, placed, rop))
        painter_.image(*image);
}

// PlgBlt: the source into the parallelogram of three points (upper left, upper
// right, lower left); the mask passed over.
void EmfPlayer::plgBlt(const EmfRecord& r)
{
    // The three corners come in logical units at 24, 32 and 40 and are mapped into the drawing
    // before the parallelogram is built.
    const DrawingPoint p0 = dc_.toDrawing.apply(r.i32(24), r.i32(28));
    const DrawingPoint p1 = dc_.toDrawing.apply(r.i32(32), r.i32(36));
    const DrawingPoint p2 = dc_.toDrawing.apply(r.i32(40), r.i32(44));
    BitmapSource source;
    source.x = r.i32(48);
    source.y = r.i32(52);
    source.width = r.i32(56);
    source.height = r.i32(60);
    // The source transform follows the source box at 64; the bitmap info's offset and size sit at
    // 96 and 100, the bits' at 104 and 108.
    throughSource(r.xform(64), source);
    // The unit square's x edge runs from the upper left corner to the upper right one and its y
    // edge to the lower left one: corners (10,10), (30,10) and (10,50) give edges (20,0) and
    // (0,40) with translation (10,10).
    const Affine placed{p1.x - p0.x, p1.y - p0.y, p2.x - p0.x, p2.y - p0.y, p0.x, p0.y};
    if (const auto image = placeBitmap(dibPicture(r.bytes(r.u32(96), r.u32(100)), r.bytes(r.u32(104), r.u32(108))),
                                       source, placed, gdi::kRopSrcCopy))
        painter_.image(*image);
}

// Rectangles shaded from one corner's colour to the other's, across or down;
// triangles shaded between their corners' colours (drawn as small flat ones).
void EmfPlayer::gradientFill(const EmfRecord& r)
{
    const std::uint32_t vertices = r.u32(24);
    const std::uint32_t shapes = r.u32(28);
    const std::uint32_t mode = r.u32(32);
    // The vertex array starts at 36 and must fit in the record: a 100-byte record holds at most
    // (100 - 36) / 16 = 4 vertices, and a larger count raises ShortRecord.
    if (vertices > (r.size() - 36) / kVertexSize)
        throw ShortRecord{};
    const std::size_t shapesAt = 36 + kVertexSize * vertices;
    // An index past the vertex count gives no vertex, and the shape that names it is skipped.
    const auto vertex = [&](std::uint32_t i) -> std::optional<std::pair<DrawingPoint, graphics::TColor>> {
        if (i >= vertices)
            return std::nullopt;
        const std::size_t at = 36 + kVertexSize * i;
        return std::pair{DrawingPoint{double(r.i32(at)), double(r.i32(at + 4))}, vertexColour(r, at)};
    };
    // A triangle names three vertex indices and a rectangle two (upper left and lower right), at
    // four bytes each.
    const std::size_t shapeSize = mode == emf::kGradientTriangle ? 12 : 8;
    // The shape array follows the vertices; if it would start past the record's end, the room
    // counts as zero, so any shape count above zero raises ShortRecord.
    if (shapes > (r.size() - std::min(r.size(), shapesAt)) / shapeSize)
        throw ShortRecord{};
    for (std::uint32_t s = 0; s < shapes && !document_.full(); ++s) {
        const std::size_t at = shapesAt + shapeSize * s;
        if (mode == emf::kGradientTriangle) {
            const auto a = vertex(r.u32(at)), b = vertex(r.u32(at + 4)), c = vertex(r.u32(at + 8));
            if (!a || !b || !c)
                continue;
            // Gives a point from its weights for a and b, with c taking the rest, blended in
            // logical units and then mapped into the drawing: point(1,0) is a and point(0,0) is c.
            const auto point = [&](double wa, double wb) {
                const double wc = 1 - wa - wb;
                return dc_.toDrawing.apply(wa * a->first.x + wb * b->first.x + wc * c->first.x,
                                           wa * a->first.y + wb * b->first.y + wc * c->first.y);
            };
            const double n = kTriangleSteps;
            for (int i = 0; i < kTriangleSteps; ++i) {
                for (int j = 0; j < kTriangleSteps - i; ++j) {
                    // The small triangle up and, but on the last diagonal, the one down.
                    for (int half = 0; half < (j + i + 1 < kTriangleSteps ? 2 : 1); ++half) {
                        // Cell (i, j) starts at weights (i/12, j/12) and spans 1/12 each way; the
                        // first triangle takes the corners (u,v), (u+d,v) and (u,v+d), and the
                        // second, where it fits, the opposite three.
                        const double u = i / n, v = j / n, d = 1 / n;
                        DrawingPath tri;
                        if (half == 0)
                            tri.polygon({point(u, v), point(u + d, v), point(u, v + d)}, true);
                        else
                            tri.polygon({point(u + d, v), point(u + d, v + d), point(u, v + d)}, true);
                        // Each small triangle takes the colour at its centroid: in cell (0,0) the
                        // first triangle's weights are 1/36, 1/36 and 34/36, so it takes nearly
                        // all of c's colour.
                        const double cu = u + (half == 0 ? d / 3 : 2 * d / 3);
                        const double cv = v + (half == 0 ? d / 3 : 2 * d / 3);
                        painter_.fillWith(tri, mix(a->second, b->second, c->second, cu, cv, 1 - cu - cv));
                    }
                }
            }
        } else {
            const auto a = vertex(r.u32(at)), b = vertex(r.u32(at + 4));
            if (!a || !b)
                continue;
            // The area stays in logical units; the gradient axis runs from a's corner to b's x at
            // a's y when horizontal, or to b's y at a's x otherwise: a (0,0) and b (100,50),
            // horizontal, give the axis (0,0) to (100,0) before mapping.
            const DrawingPath area = shapes_.rectangle(a->first.x, a->first.y, b->first.x, b->first.y, false);
            const DrawingPoint from = dc_.toDrawing.apply(a->first);
            const DrawingPoint to = mode == emf::kGradientRectH ? dc_.toDrawing.apply(b->first.x, a->first.y)
                                                                : dc_.toDrawing.apply(a->first.x, b->first.y);
            painter_.gradient(area, from, a->second, to, b->second);
        }
    }
}

} // namespace metafile
