// SPDX-License-Identifier: GPL-2.0-or-later
// The enhanced metafile player's lines, shapes, paths, regions and clipping.

#include "engine/metafile/EmfConstants.h"
#include "engine/metafile/EmfPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace metafile {

namespace {

// The header gives its own size at 0 and the rectangle count at 8; the rectangles follow it.
constexpr std::size_t kRegionHeaderSize = 32; // RGNDATAHEADER
constexpr double kDegree = std::numbers::pi / 180;

} // namespace

std::vector<DrawingPoint> EmfPlayer::readPoints(const EmfRecord& r, std::size_t at, std::size_t count,
                                                bool small) const
{
    // Each point must lie inside the record, so a count larger than the record
    // ends at its first point past the end.
    const std::size_t step = small ? 4 : 8;
    // When the points would start past the record's end, the room counts as zero, so any count
    // above zero raises ShortRecord and a count of zero gives no points. A 40-byte record with
    // points at 28 holds one 32-bit point or three 16-bit ones.
    if (count > (r.size() - std::min(r.size(), at)) / step)
        throw ShortRecord{};
    std::vector<DrawingPoint> points;
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t p = at + i * step;
        // The 16-bit forms read x and y as signed 16-bit values, 4 bytes a point; the others read
        // 32-bit values, 8 bytes a point.
        const double x = small ? r.i16(p) : r.i32(p);
        const double y = small ? r.i16(p + 2) : r.i32(p + 4);
        points.push_back({x, y});
    }
    return points;
}

void EmfPlayer::startFigure()
{
    // A figure begun here starts at the current position, so the line or curve appended next
    // continues from it.
    if (!dc_.path.figureOpen())
        dc_.path.moveTo(shapes_.linePoint(dc_.position.x, dc_.position.y));
}

// The result refers either to dc_.path or to own, so the caller keeps own alive until it has
// finished with the path.
DrawingPath& EmfPlayer::fromPosition(DrawingPath& own)
{
    if (dc_.pathOpen) {
        startFigure();
        return dc_.path;
    }
    own.moveTo(shapes_.linePoint(dc_.position.x, dc_.position.y));
    return own;
}

// Inside a path bracket only the outline is added; otherwise it is filled and stroked at once.
void EmfPlayer::closedShape(const DrawingPath& outline)
{
    if (dc_.pathOpen)
        dc_.path.append(outline);
    else
        painter_.fillAndStroke(outline);
}

// Inside a path the line is added; otherwise it is only stroked, never filled.
void EmfPlayer::openShape(const DrawingPath& line)
{
    if (dc_.pathOpen)
        dc_.path.append(line);
    else
        painter_.stroke(line);
}

// The current position moves to p, in logical units, whether the segment joins the path or is
// stroked on its own.
void EmfPlayer::lineTo(DrawingPoint p)
{
    if (dc_.pathOpen) {
        startFigure();
        dc_.path.lineTo(shapes_.linePoint(p.x, p.y));
    } else {
        DrawingPath line;
        line.moveTo(shapes_.linePoint(dc_.position.x, dc_.position.y));
        line.lineTo(shapes_.linePoint(p.x, p.y));
        painter_.stroke(line);
    }
    dc_.position = p;
}

bool EmfPlayer::playShape(const EmfRecord& r)
{
    // Reads a rectangle as four 32-bit values (left, top, right, bottom) from the given offset.
    const auto box = [&](std::size_t at) {
        return std::array<double, 4>{double(r.i32(at)), double(r.i32(at + 4)), double(r.i32(at + 8)),
                                     double(r.i32(at + 12))};
    };
    switch (r.type()) {
    case emf::kPolyBezier:
    case emf::kPolygon:
    case emf::kPolyline:
    case emf::kPolyBezierTo:
    case emf::kPolylineTo:
        poly(r, false);
        return true;
    case emf::kPolyBezier16:
    case emf::kPolygon16:
    case emf::kPolyline16:
    case emf::kPolyBezierTo16:
    case emf::kPolylineTo16:
        poly(r, true);
        return true;
    case emf::kPolyPolyline:
    case emf::kPolyPolygon:
        polyPoly(r, false);
        return true;
    case emf::kPolyPolyline16:
    case emf::kPolyPolygon16:
        polyPoly(r, true);
        return true;
    case emf::kPolyDraw:
    case emf::kPolyDraw16:
        polyDraw(r, r.type() == emf::kPolyDraw16);
        return true;
    case emf::kLineTo:
        // The end point sits at 8 and 12, just after the record's type and size.
        lineTo({double(r.i32(8)), double(r.i32(12))});
        return true;
    case emf::kRectangle: {
        const auto b = box(8);
        closedShape(shapes_.rectangle(b[0], b[1], b[2], b[3]));
        return true;
    }
    case emf::kEllipse: {
        const auto b = box(8);
        closedShape(shapes_.ellipse(b[0], b[1], b[2], b[3]));
        return true;
    }
    case emf::kRoundRect: {
        const auto b = box(8);
        // The corner ellipse's width and height follow the box at 24 and 28.
        closedShape(shapes_.roundRect(b[0], b[1], b[2], b[3], r.i32(24), r.i32(28)));
        return true;
    }
    case emf::kArc:
    case emf::kChord:
    case emf::kPie: {
        const auto b = box(8);
        // Arc is an open curve and is only stroked; Chord and Pie close their outline and are
        // filled as well.
        const ArcKind kind = r.type() == emf::kArc ? ArcKind::Arc : r.type() == emf::kPie ? ArcKind::Pie : ArcKind::Chord;
        // The radials' end points follow the box: the start at 24 and 28, the end at 32 and 36.
        const DrawingPath path = shapes_.arc(kind, b[0], b[1], b[2], b[3], r.i32(24), r.i32(28), r.i32(32), r.i32(36));
        if (kind == ArcKind::Arc)
            openShape(path);
        else
            closedShape(path);
        return true;
    }
    case emf::kArcTo:
        arcTo(r);
        return true;
    case emf::kAngleArc:
        angleArc(r);
        return true;
    case emf::kSetPixelV: {
        // Paints a square one output pixel across at the mapped point, in the colour's low 24
        // bits.
        const DrawingPoint p = dc_.toDrawing.apply(r.i32(8), r.i32(12));
        DrawingPath dot;
        dot.box({p.x, p.y, p.x + grid_.width, p.y + grid_.height});
        painter_.fillWith(dot, r.u32(16) & 0x00FFFFFF);
        return true;
    }
    default:
        return false;
    }
}

void EmfPlayer::poly(const EmfRecord& r, bool small)
{
    const std::uint32_t type = r.type();
    // The points follow a point count at 24, after the type, size and bounds.
    const std::vector<DrawingPoint> points = readPoints(r, 28, r.u32(24), small);
    // With no points, nothing is drawn and the current position stays where it was.
    if (points.empty())
        return;
    const bool continues = type == emf::kPolylineTo || type == emf::kPolylineTo16 || type == emf::kPolyBezierTo ||
                           type == emf::kPolyBezierTo16;
    const bool bezier = type == emf::kPolyBezier || type == emf::kPolyBezier16 || type == emf::kPolyBezierTo ||
                        type == emf::kPolyBezierTo16;
    const bool closed = type == emf::kPolygon || type == emf::kPolygon16;

    const auto at = [&](std::size_t i) { return shapes_.linePoint(points[i].x, points[i].y); };
    DrawingPath own;
    // The To forms continue from the current position; the others start a figure of their own,
    // inside the open path if there is one and otherwise in own.
    DrawingPath& path = continues ? fromPosition(own) : dc_.pathOpen ? dc_.path : own;
    std::size_t first = 0;
    if (!continues) {
        path.moveTo(at(0)); // a figure of its own
        first = 1;
    }
    // Each three points after the start make one cubic, and one or two points left over are
    // dropped: PolyBezier with 7 points draws curves 1-3 and 4-6 from point 0, and PolyBezierTo
    // with 6 points draws 0-2 and 3-5 from the current position.
    if (bezier) {
        for (std::size_t i = first; i + 2 < points.size(); i += 3)
            path.cubicTo(at(i), at(i + 1), at(i + 2));
    } else {
        for (std::size_t i = first; i < points.size(); ++i)
            path.lineTo(at(i));
    }
    if (closed)
        path.close();
    // Only the To forms move the current position, to their last point.
    if (continues)
        dc_.position = points.back();
    // Inside a path nothing is painted now; a later fill, stroke or clip record uses the path.
    if (dc_.pathOpen)
        return;
    if (closed)
        painter_.fillAndStroke(path);
    else
        painter_.stroke(path);
}

void EmfPlayer::polyPoly(const EmfRecord& r, bool small)
{
    // The figure count sits at 24 and the total point count at 28, then one 32-bit point count per
    // figure from 32, then the points; the figure counts must fit in the record at 4 bytes each.
    const std::uint32_t figures = r.u32(24);
    const std::uint32_t total = r.u32(28);
    if (figures > (r.size() - 32) / 4)
        throw ShortRecord{};
    const std::vector<DrawingPoint> points = readPoints(r, 32 + 4 * std::size_t(figures), total, small);
    const bool closed = r.type() == emf::kPolyPolygon || r.type() == emf::kPolyPolygon16;
    DrawingPath path;
    std::size_t next = 0;
    for (std::uint32_t f = 0; f < figures; ++f) {
        const std::size_t count = r.u32(32 + 4 * std::size_t(f));
        // A figure longer than the points left ends the loop and keeps the earlier figures: a
        // total of 5 with counts 3 and 4 draws only the first figure.
        if (count > points.size() - next)
            break;
        std::vector<DrawingPoint> figure;
        for (std::size_t i = 0; i < count; ++i)
            figure.push_back(shapes_.linePoint(points[next + i].x, points[next + i].y));
        // All figures go into one path, so they are painted together in one call.
        path.polygon(figure, closed);
        next += count;
    }
    if (closed)
        closedShape(path);
    else
        openShape(path);
}

void EmfPlayer::polyDraw(const EmfRecord& r, bool small)
{
    const std::uint32_t count = r.u32(24);
    const std::vector<DrawingPoint> points = readPoints(r, 28, count, small);
    // One type byte per point follows the points.
    const std::size_t typesAt = 28 + points.size() * (small ? 4 : 8);
    DrawingPath own;
    DrawingPath& path = fromPosition(own);
    const auto at = [&](std::size_t i) { return shapes_.linePoint(points[i].x, points[i].y); };
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::uint8_t kind = r.u8(typesAt + i);
        // The close flag is masked off to choose the kind; any kind other than move or Bezier
        // draws a line.
        switch (kind & ~emf::kPointCloseFigure) {
        case emf::kPointMoveTo:
            path.moveTo(at(i));
            break;
        case emf::kPointBezierTo:
            // A Bezier needs two more points, and without them the point is passed over. After a
            // curve, i names its end point, whose type byte supplies the close flag and whose
            // point becomes the current position.
            if (i + 2 < points.size()) {
                path.cubicTo(at(i), at(i + 1), at(i + 2));
                i += 2;
            }
            break;
        default:
            path.lineTo(at(i));
            break;
        }
        if (r.u8(typesAt + i) & emf::kPointCloseFigure)
            path.close();
        dc_.position = points[i];
    }
    // Outside a path the figures are only stroked.
    if (!dc_.pathOpen)
        painter_.stroke(path);
}

void EmfPlayer::arcTo(const EmfRecord& r)
{
    // A line from the current position to the arc's start, the arc, and the
    // current position at its end.
    const double l = r.i32(8), t = r.i32(12), rt = r.i32(16), b = r.i32(20);
    DrawingPath own;
    DrawingPath& path = fromPosition(own);
    // The box sits at 8 to 20, then the start radial at 24 and 28 and the end radial at 32 and 36.
    shapes_.appendArc(path, l, t, rt, b, r.i32(24), r.i32(28), r.i32(32), r.i32(36));
    // The end lies on the ray through the given end point.
    const double cx = (l + rt) / 2, cy = (t + b) / 2, rx = std::abs(rt - l) / 2, ry = std::abs(b - t) / 2;
    // Dividing by the radii turns the ray into the ellipse's parameter angle, and a zero radius
    // divides by 1 instead. Box (0,0,200,100) with end radial (300,50) gives centre (100,50),
    // radii 100 and 50 and angle atan2(0, 2) = 0, so the position becomes (200,50).
    const double angle = std::atan2((r.i32(36) - cy) / (ry > 0 ? ry : 1), (r.i32(32) - cx) / (rx > 0 ? rx : 1));
    dc_.position = {cx + rx * std::cos(angle), cy + ry * std::sin(angle)};
    if (!dc_.pathOpen)
        painter_.stroke(path);
}

void EmfPlayer::angleArc(const EmfRecord& r)
{
    // A line from the current position to the start, then the arc counter-
    // clockwise (as seen) by the sweep, whatever the arc direction.
    const double cx = r.i32(8);
    const double cy = r.i32(12);
    const double radius = r.u32(16);
    const double start = r.f32(20);
    const double sweep = r.f32(24);
    // Non-finite angles or a radius above 1e9 skip the record: no line, no arc and no change of
    // position.
    if (!std::isfinite(start) || !std::isfinite(sweep) || radius > 1e9)
        return;
    DrawingPath own;
    DrawingPath& path = fromPosition(own);
    // Angles count counter-clockwise from the x axis, with y pointing down on
    // the device: the parameter runs the other way, unless the page mirrors.
    const double sign = dc_.toDrawing.determinant() < 0 ? 1 : -1;
    // The sweep is held within ten turns either way.
    const double sweepTurns = std::clamp(sweep, -3600.0, 3600.0);
    path.ellipticArc(dc_.toDrawing, cx, cy, radius, radius, sign * start * kDegree, sign * sweepTurns * kDegree);
    const double end = sign * (start + sweepTurns) * kDegree;
    // The position stays in logical units at the arc's end: start 0 and sweep 90 with sign -1 give
    // -90 degrees and the point (cx, cy - radius), above the centre on a device whose y points
    // down.
    dc_.position = {cx + radius * std::cos(end), cy + radius * std::sin(end)};
    if (!dc_.pathOpen)
        painter_.stroke(path);
}

bool EmfPlayer::playPath(const EmfRecord& r)
{
    switch (r.type()) {
    case emf::kBeginPath:
        // BeginPath drops any earlier path and opens a new bracket.
        dc_.path = DrawingPath{};
        dc_.pathOpen = true;
        return true;
    case emf::kEndPath:
        // EndPath ends the bracket but keeps the path for a later fill, stroke or clip record.
        dc_.pathOpen = false;
        return true;
    case emf::kAbortPath:
        dc_.path = DrawingPath{};
        dc_.pathOpen = false;
        return true;
    case emf::kCloseFigure:
        dc_.path.close();
        return true;
    case emf::kFlattenPath:
    case emf::kWidenPath:
        return true; // the outline stays as it is
    case emf::kFillPath:
    case emf::kStrokePath:
    case emf::kStrokeAndFillPath:
        // Filling or stroking ends the bracket, paints the path and then empties it, so the same
        // path is not painted twice.
        dc_.pathOpen = false;
        if (r.type() == emf::kFillPath)
            painter_.fill(dc_.path);
        else if (r.type() == emf::kStrokePath)
            painter_.stroke(dc_.path);
        else
            painter_.fillAndStroke(dc_.path);
        dc_.path = DrawingPath{};
        return true;
    case emf::kSelectClipPath:
        dc_.pathOpen = false;
        // The region mode sits at 8, and the flag passed is true when the fill mode is not
        // winding. An empty path leaves the clip as it was, but the path is cleared either way.
        if (!dc_.path.empty())
            dc_.clip.combine(static_cast<gdi::RegionMode>(r.u32(8)), dc_.path, dc_.polyFillMode != gdi::kWinding,
                             everything());
        dc_.path = DrawingPath{};
        return true;
    default:
        return false;
    }
}

DrawingBox EmfPlayer::everything() const
{
    // Wide of the picture frame on every side, so that nothing drawn falls outside.
    const double w = std::max(1.0, std::abs(frame_.width));
    const double h = std::max(1.0, std::abs(frame_.height));
    // The frame grows by twice its size on each side: a frame at x 0 with width 100 spans -200 to
    // 300, and a zero-sized frame counts as 1.
    return {frame_.x - 2 * w, frame_.y - 2 * h, frame_.x + 3 * w, frame_.y + 3 * h};
}

// A logical rectangle as a box in the drawing; where the page turns it, its
// outline instead (turned set, the box then meaningless).
DrawingBox EmfPlayer::clipBox(const EmfRecord& r, std::size_t at, std::optional<DrawingPath>& turned) const
{
    const double l = r.i32(at), t = r.i32(at + 4), rt = r.i32(at + 8), b = r.i32(at + 12);
    const Affine& m = dc_.toDrawing;
    // When the transform keeps the axes, the two mapped corners give the box; otherwise the four
    // mapped corners form the outline.
    if (m.keepsAxes()) {
        const DrawingPoint p0 = m.apply(l, t);
        const DrawingPoint p1 = m.apply(rt, b);
        return {p0.x, p0.y, p1.x, p1.y};
    }
    DrawingPath outline;
    outline.polygon({m.apply(l, t), m.apply(rt, t), m.apply(rt, b), m.apply(l, b)}, true);
    turned = std::move(outline);
    return {};
}

std::vector<DrawingBox> EmfPlayer::regionRects(const EmfRecord& r, std::size_t at, std::size_t bytes) const
{
    std::vector<DrawingBox> rects;
    // Fewer bytes than a region header give no rectangles.
    if (bytes < kRegionHeaderSize)
        return rects;
    const std::uint32_t headerSize = r.u32(at);
    const std::uint32_t count = r.u32(at + 8);
    // The rectangles start after the header's stated size but never less than 32 bytes in; each
    // takes 16 bytes, and all must fit within the given byte count.
    const std::size_t first = at + std::max<std::uint32_t>(headerSize, kRegionHeaderSize);
    if (count > (bytes - std::min<std::size_t>(bytes, first - at)) / 16)
        throw ShortRecord{};
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t p = first + 16 * std::size_t(i);
        rects.push_back({double(r.i32(p)), double(r.i32(p + 4)), double(r.i32(p + 8)), double(r.i32(p + 12))});
    }
    return rects;
}

// A region in logical units, through the page.
DrawingPath EmfPlayer::regionOutline(const std::vector<DrawingBox>& rects) const
{
    DrawingPath outline;
    const Affine& m = dc_.toDrawing;
    for (const DrawingBox& b : rects)
        outline.polygon({m.apply(b.x0, b.y0), m.apply(b.x1, b.y0), m.apply(b.x1, b.y1), m.apply(b.x0, b.y1)}, true);
    return outline;
}

bool EmfPlayer::playRegion(const EmfRecord& r)
{
    switch (r.type()) {
    case emf::kIntersectClipRect:
    case emf::kExcludeClipRect: {
        std::optional<DrawingPath> turned;
        const DrawingBox box = clipBox(r, 8, turned);
        const bool intersect = r.type() == emf::kIntersectClipRect;
        // On a turned page the outline is combined instead, by AND for an intersection and by
        // difference for an exclusion.
        if (turned)
            dc_.clip.combine(intersect ? gdi::kRegionAnd : gdi::kRegionDiff, *turned, false, everything());
        else if (intersect)
            dc_.clip.intersectBox(box);
        else
            dc_.clip.excludeBox(box, everything());
        return true;
    }
    case emf::kOffsetClipRgn: {
        // applyLinear leaves out the translation: with a page scale of 2, an offset of (5,0) moves
        // the clip by (10,0).
        const DrawingPoint d = dc_.toDrawing.applyLinear(r.i32(8), r.i32(12));
        dc_.clip.offset(d.x, d.y);
        return true;
    }
    case emf::kSetMetaRgn:
        dc_.clip.setMeta();
        return true;
    case emf::kExtSelectClipRgn: {
        // A region in the reference device's units; none (with copy) resets the clip.
        const std::uint32_t bytes = r.u32(8);
        const auto mode = static_cast<gdi::RegionMode>(r.u32(12));
        if (bytes < kRegionHeaderSize) {
            // Any mode other than copy leaves the clip unchanged.
            if (mode == gdi::kRegionCopy)
                dc_.clip.reset();
            return true;
        }
        dc_.clip.combineBoxes(mode, regionRects(r, 16, bytes), everything());
        return true;
    }
    case emf::kFillRgn:
    case emf::kFrameRgn:
    case emf::kPaintRgn:
    case emf::kInvertRgn: {
        const std::uint32_t bytes = r.u32(24);
        // The region data comes after the brush index at 28 for FillRgn (at 32), after the brush
        // index and frame size for FrameRgn (at 40), and after the byte count for PaintRgn and
        // InvertRgn (at 28).
        const std::size_t regionAt = r.type() == emf::kFillRgn ? 32 : r.type() == emf::kFrameRgn ? 40 : 28;
        const DrawingPath outline = regionOutline(regionRects(r, regionAt, bytes));
        if (r.type() == emf::kInvertRgn) {
            // InvertRgn inverts what lies below and uses no brush.
            painter_.rasterFill(outline, gdi::kRopDstInvert);
            return true;
        }
        // A copy of the device context carries the chosen brush and the frame's pen, so dc_ keeps
        // its own, and a painter of its own draws with it.
        GdiDeviceContext filling = dc_;
        if (r.type() != emf::kPaintRgn) {
            const GdiBrush* brush = brushObject(r.u32(28));
            // An index that names no brush skips the record.
            if (brush == nullptr)
                return true;
            filling.brush = *brush;
        }
        GdiSvgPainter painter(document_, filling, grid_);
        // The frame's pen is solid and geometric, as wide as the absolute value at 32, in the
        // brush's colour.
        if (r.type() == emf::kFrameRgn) {
            // The brush along the region's edges, as wide as asked.
            filling.pen = GdiPen{gdi::kPenSolid | gdi::kPenGeometric, std::abs(double(r.i32(32))), filling.brush.color, {}};
            painter.stroke(outline);
        } else {
            painter.fill(outline);
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace metafile
