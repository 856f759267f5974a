// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/WmfSvgPainter.h"

#include "engine/metafile/WmfConstants.h"

#include <algorithm>
#include <cmath>

namespace metafile {

namespace {

// Square and flat are matched exactly; every other cap value, including one the constants do not
// name, gives a round cap.
const char* lineCap(int cap)
{
    return cap == wmf::kEndCapSquare ? "square" : cap == wmf::kEndCapFlat ? "butt" : "round";
}

// Bevel and miter are matched exactly; every other join value gives a round join.
const char* lineJoin(int join)
{
    return join == wmf::kJoinBevel ? "bevel" : join == wmf::kJoinMiter ? "miter" : "round";
}

// The dash pattern of a pen style in output pixels; empty for a solid line.
std::vector<double> dashPixels(std::uint16_t dashStyle)
{
    // The lengths alternate dash and gap, and strokeAttributes multiplies them by the size of one
    // pixel. Any style not listed gives no pattern and so a solid line.
    switch (dashStyle) {
    case wmf::kPenDash:
        return {18, 6};
    case wmf::kPenDot:
        return {3, 3};
    case wmf::kPenDashDot:
        return {9, 6, 3, 6};
    case wmf::kPenDashDotDot:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

// For these charsets, text() writes only the run's first x, never one x per character.
bool isDoubleByteCharset(std::uint8_t charset)
{
    return charset == wmf::kCharsetShiftJis || charset == wmf::kCharsetHangul || charset == wmf::kCharsetGb2312 ||
           charset == wmf::kCharsetChineseBig5;
}

// Only the exact centre or right value moves the anchor; any other value anchors the text at its
// start.
const char* textAnchor(std::uint16_t horizontalAlign)
{
    return horizontalAlign == wmf::kTextCenter ? "middle" : horizontalAlign == wmf::kTextRight ? "end" : "start";
}

} // namespace

bool WmfSvgPainter::stroked() const
{
    // The masked low bits pick the line kind, and only the null kind counts as no outline, so a
    // dashed pen is still stroked.
    return (dc_.pen.style & wmf::kPenStyleMask) != wmf::kPenNull;
}

bool WmfSvgPainter::filled() const
{
    // A null brush draws nothing, and so does any style numbered above hatched.
    return dc_.brush.style != wmf::kBrushNull && dc_.brush.style <= wmf::kBrushHatched;
}

double WmfSvgPainter::penWidth() const
{
    // The width is never thinner than one pixel. For example, width 0, scaleX 2 and pixelX -0.5
    // give max(0, 0.5) = 0.5.
    return std::max(dc_.pen.width * map_.scaleX(), std::abs(map_.pixelX()));
}

DrawingBox WmfSvgPainter::insideOutline(DrawingBox box) const
{
    // The corners are ordered first so that the inset below always moves each side inward.
    if (box.x0 > box.x1)
        std::swap(box.x0, box.x1);
    if (box.y0 > box.y1)
        std::swap(box.y0, box.y1);
    if (stroked()) {
        // Half the pen lies on each side of the path, so the inset keeps the whole outline within
        // the original box.
        const double inset = penWidth() / 2;
        box.x0 += inset;
        box.y0 += inset;
        // For a box narrower than the pen, the far side is clamped to the near one. For example, x
        // 0..1 with a pen of 4 gives x0 = 2, and x1 = max(2, -1) = 2, so the width is zero.
        box.x1 = std::max(box.x0, box.x1 - inset);
        box.y1 = std::max(box.y0, box.y1 - inset);
    }
    return box;
}

SvgAttributes WmfSvgPainter::strokeAttributes() const
{
    SvgAttributes a;
    // Returning here means a null pen emits no width, cap or dash attributes.
    if (!stroked())
        return a.set("stroke", "none");
    a.set("stroke", svgColor(dc_.pen.color)).set("stroke-width", penWidth());
    // Cap and join are 4-bit fields of the pen style, taken out by their shifts.
    a.set("stroke-linecap", lineCap((dc_.pen.style >> wmf::kPenEndCapShift) & 0x0F));
    a.set("stroke-linejoin", lineJoin((dc_.pen.style >> wmf::kPenJoinShift) & 0x0F));
    const std::vector<double> dashes = dashPixels(dc_.pen.style & wmf::kPenStyleMask);
    if (!dashes.empty()) {
        // For example, a dash pen with pixelX 0.5 gives "9,3".
        const double p = std::abs(map_.pixelX());
        std::string list;
        for (double dash : dashes)
            list += (list.empty() ? "" : ",") + svgNumber(dash * p);
        a.set("stroke-dasharray", list);
    }
    return a;
}

SvgAttributes WmfSvgPainter::fillAttributes()
{
    SvgAttributes a;
    if (!filled())
        return a.set("fill", "none");
    // Each hatched fill defines a pattern of its own through hatchPattern.
    if (dc_.brush.style == wmf::kBrushHatched)
        a.set("fill", "url(#" + hatchPattern() + ")");
    else
        a.set("fill", svgColor(dc_.brush.color));
    // Winding mode becomes nonzero, and any other mode becomes evenodd.
    return a.set("fill-rule", dc_.polyFillMode == wmf::kWinding ? "nonzero" : "evenodd");
}

// An 8 x 8 pixel tile of the brush's hatch, over the background when opaque.
std::string WmfSvgPainter::hatchPattern()
{
    // The counter makes a new id on every call, so two fills never share a tile, even with the
    // same brush.
    const std::string id = "hatch" + std::to_string(nextPatternId_++);
    // The tile is measured in the drawing's units, since userSpaceOnUse places it in that space.
    // It is 8 pixels per side, so it scales with the output.
    const double w = 8 * std::abs(map_.pixelX());
    const double h = 8 * std::abs(map_.pixelY());
    std::string tile = SvgElement("pattern")
                           .set("id", id)
                           .set("patternUnits", "userSpaceOnUse")
                           .set("width", w)
                           .set("height", h)
                           .open();
    // The background rectangle is written before the lines so that they paint over it. In
    // transparent mode the tile has no background, so whatever is below shows between the lines.
    if (dc_.backMode == wmf::kOpaque)
        tile += SvgElement("rect").set("width", w).set("height", h).set("fill", svgColor(dc_.backColor)).empty();
    // Each hatch line is one pixel wide, in the brush colour.
    const auto stroke = [&](const std::string& d) {
        tile += SvgElement("path")
                    .set("d", d)
                    .set("stroke", svgColor(dc_.brush.color))
                    .set("stroke-width", std::abs(map_.pixelX()))
                    .empty();
    };
    const int hatch = dc_.brush.hatch;
    // The horizontal and vertical lines run through the tile's middle, so neighbouring tiles join
    // them into unbroken lines.
    if (hatch == wmf::kHatchHorizontal || hatch == wmf::kHatchCross)
        stroke("M0," + svgNumber(h / 2) + "H" + svgNumber(w));
    if (hatch == wmf::kHatchVertical || hatch == wmf::kHatchCross)
        stroke("M" + svgNumber(w / 2) + ",0V" + svgNumber(h));
    // The diagonals run corner to corner, so they meet across tiles. The cross styles take both
    // lines of their pair.
    if (hatch == wmf::kHatchForwardDiagonal || hatch == wmf::kHatchDiagonalCross)
        stroke("M0,0L" + svgNumber(w) + "," + svgNumber(h));
    if (hatch == wmf::kHatchBackwardDiagonal || hatch == wmf::kHatchDiagonalCross)
        stroke("M0," + svgNumber(h) + "L" + svgNumber(w) + ",0");
    // The pattern goes into the document's definitions; the caller refers to it through url(#id).
    document_.define(tile + "</pattern>\n");
    return id;
}

std::string WmfSvgPainter::pointList(const std::vector<DrawingPoint>& points) const
{
    std::string s;
    for (std::size_t i = 0; i < points.size(); ++i) {
        s += svgNumber(points[i].first) + "," + svgNumber(points[i].second);
        // The pairs are separated by a space, with no space after the last one, giving "x,y x,y".
        s += i + 1 < points.size() ? " " : "";
    }
    return s;
}

void WmfSvgPainter::line(double x1, double y1, double x2, double y2)
{
    // A line has nothing to fill, so without a pen nothing is written at all.
    if (!stroked())
        return;
    document_.add(
        SvgElement("line").set("x1", x1).set("y1", y1).set("x2", x2).set("y2", y2).add(strokeAttributes()).empty());
}

void WmfSvgPainter::rectangle(const DrawingBox& box, double cornerWidth, double cornerHeight)
{
    SvgElement e("rect");
    e.set("x", box.x0).set("y", box.y0).set("width", box.x1 - box.x0).set("height", box.y1 - box.y0);
    // The corner sizes are the corner ellipse's full width and height in logical units, so they
    // are scaled and halved into radii. For example, cornerWidth 20 with scaleX 0.5 gives rx 5. If
    // either size is 0, the corners stay square.
    if (cornerWidth != 0 && cornerHeight != 0)
        e.set("rx", std::abs(cornerWidth) * map_.scaleX() / 2).set("ry", std::abs(cornerHeight) * map_.scaleY() / 2);
    e.add(fillAttributes()).add(strokeAttributes());
    document_.add(e.empty());
}

void WmfSvgPainter::ellipse(const DrawingBox& box)
{
    SvgElement e("ellipse");
    // The centre is the box's midpoint, and the radii are half its sides.
    e.set("cx", (box.x0 + box.x1) / 2)
        .set("cy", (box.y0 + box.y1) / 2)
        .set("rx", (box.x1 - box.x0) / 2)
        .set("ry", (box.y1 - box.y0) / 2);
    e.add(fillAttributes()).add(strokeAttributes());
    document_.add(e.empty());
}

void WmfSvgPainter::polygon(const std::vector<DrawingPoint>& points)
{
    SvgElement e("polygon");
    e.set("points", pointList(points)).add(fillAttributes()).add(strokeAttributes());
    document_.add(e.empty());
}

void WmfSvgPainter::polyline(const std::vector<DrawingPoint>& points)
{
    if (!stroked())
        return;
    document_.add(
        SvgElement("polyline").set("points", pointList(points)).set("fill", "none").add(strokeAttributes()).empty());
}

void WmfSvgPainter::polyPolygon(const std::vector<std::vector<DrawingPoint>>& polygons)
{
    std::string d;
    // Every non-empty polygon becomes its own closed subpath of a single path, so the fill rule
    // decides where they overlap. The coordinate pairs after M are implicit line-tos in SVG.
    for (const auto& points : polygons)
        if (!points.empty())
            d += "M" + pointList(points) + "Z";
    SvgElement e("path");
    e.set("d", d).add(fillAttributes()).add(strokeAttributes());
    document_.add(e.empty());
}

void WmfSvgPainter::arc(ArcKind kind, const DrawingArc& a)
{
    const std::string radii = svgNumber(a.rx) + "," + svgNumber(a.ry);
    std::string d = "M" + svgNumber(a.startX) + "," + svgNumber(a.startY);
    // For a whole ellipse, the path goes to the point opposite the start through the centre, then
    // back to the start.
    if (a.full) {
        // Two half arcs: one arc command cannot end where it starts.
        d += "A" + radii + " 0 0 0 " + svgNumber(2 * a.cx - a.startX) + "," + svgNumber(2 * a.cy - a.startY);
        d += "A" + radii + " 0 0 0 " + svgNumber(a.startX) + "," + svgNumber(a.startY);
    } else {
        // A sweep flag of 0 runs counter-clockwise on the screen, since y points down. The
        // large-arc flag picks the longer of the two possible arcs.
        d += "A" + radii + " 0 " + (a.largeArc ? "1" : "0") + " 0 " + svgNumber(a.endX) + "," + svgNumber(a.endY);
    }
    if (kind == ArcKind::Arc) {
        if (stroked())
            document_.add(SvgElement("path").set("d", d).set("fill", "none").add(strokeAttributes()).empty());
        return;
    }
    // A pie starts at the centre and draws a line to the arc's start. substr(1) drops the arc's
    // own leading M.
    if (kind == ArcKind::Pie)
        d = "M" + svgNumber(a.cx) + "," + svgNumber(a.cy) + "L" + d.substr(1);
    SvgElement e("path");
    // Closing with Z gives a chord its straight edge from end to start, and gives a pie its second
    // radius.
    e.set("d", d + "Z").add(fillAttributes()).add(strokeAttributes());
    document_.add(e.empty());
}

void WmfSvgPainter::fillRect(double x, double y, double width, double height, graphics::TColor color)
{
    // A solid colour that ignores the brush and the pen. No stroke is set, so SVG's default of no
    // outline applies.
    document_.add(SvgElement("rect")
                      .set("x", x)
                      .set("y", y)
                      .set("width", width)
                      .set("height", height)
                      .set("fill", svgColor(color))
                      .empty());
}

void WmfSvgPainter::brushRect(double x, double y, double width, double height)
{
    if (!filled())
        return;
    SvgElement e("rect");
    // The stroke is set to none explicitly because fillAttributes adds only fill settings.
    e.set("x", x).set("y", y).set("width", width).set("height", height).add(fillAttributes()).set("stroke", "none");
    document_.add(e.empty());
}

void WmfSvgPainter::text(const DrawingText& run)
{
    const WmfFont& f = dc_.font;
    std::string xs = svgNumber(run.xs.front());
    // Given advances place each character where the old device put it.
    if (!isDoubleByteCharset(f.charset) && run.horizontalAlign == 0)
        for (std::size_t i = 1; i < run.xs.size(); ++i)
            xs += " " + svgNumber(run.xs[i]);
    // The face name comes first, quoted, followed by a generic family chosen from the high bits of
    // pitchAndFamily as a fallback.
    std::string family = f.face.empty() ? "" : "'" + f.face + "', ";
    const int generic = f.pitchAndFamily >> wmf::kFamilyShift;
    family += generic == wmf::kFamilyRoman ? "serif" : generic == wmf::kFamilyModern ? "monospace" : "sans-serif";

    SvgElement e("text");
    e.set("x", xs).set("y", run.y).set("font-family", family).set("font-size", run.size);
    // A weight of 600 or more is drawn bold; lighter weights keep the normal weight.
    if (f.weight >= 600)
        e.set("font-weight", "bold");
    if (f.italic)
        e.set("font-style", "italic");
    // Underline and strike-out are combined with a space, as in "underline line-through".
    if (f.underline || f.strikeOut)
        e.set("text-decoration", std::string(f.underline ? "underline" : "") + (f.underline && f.strikeOut ? " " : "") +
                                     (f.strikeOut ? "line-through" : ""));
    e.set("fill", svgColor(dc_.textColor)).set("text-anchor", textAnchor(run.horizontalAlign));
    // Escapement is in tenths of a degree, counter-clockwise, but SVG rotates clockwise when y
    // points down, so it is negated. The turn is about the first baseline point; for example, 900
    // gives rotate(-90 x y).
    if (f.escapement != 0)
        e.set("transform", "rotate(" + svgNumber(-f.escapement / 10.0) + " " + svgNumber(run.xs.front()) + " " +
                               svgNumber(run.y) + ")");
    // This keeps runs of spaces, which SVG would otherwise collapse.
    e.set("xml:space", "preserve");
    document_.add(e.withContent(run.xml));
}

void WmfSvgPainter::image(double x0, double y0, double x1, double y1, std::span<const std::uint8_t> bmpFile)
{
    std::string flip;
    if (x0 > x1 || y0 > y1) {
        // The matrix mirrors about the box's centre, x' = x0 + x1 - x. For example, x0 = 10 and x1
        // = 2 give a box of 2..10, and x' = 12 - x swaps its ends.
        flip = "matrix(" + std::string(x0 > x1 ? "-1" : "1") + " 0 0 " + (y0 > y1 ? "-1" : "1") + " " +
               svgNumber(x0 > x1 ? x0 + x1 : 0) + " " + svgNumber(y0 > y1 ? y0 + y1 : 0) + ")";
        if (x0 > x1)
            std::swap(x0, x1);
        if (y0 > y1)
            std::swap(y0, y1);
    }
    SvgElement e("image");
    e.set("x", x0).set("y", y0).set("width", x1 - x0).set("height", y1 - y0);
    // The bitmap is stretched to the box without keeping its aspect ratio.
    e.set("preserveAspectRatio", "none").set("image-rendering", "optimizeSpeed");
    if (!flip.empty())
        e.set("transform", flip);
    // The BMP bytes are embedded whole as a base64 data URI.
    e.set("xlink:href", "data:image/bmp;base64," + base64(bmpFile));
    document_.add(e.empty());
}

} // namespace metafile
