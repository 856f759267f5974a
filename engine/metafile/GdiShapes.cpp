// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/GdiShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace metafile {

DrawingPoint GdiShapes::linePoint(double x, double y) const
{
    const DrawingPoint p = dc_.toDrawing.apply(x, y);
    // Moves a point by half an output pixel. With a pixel of 1, the point (3, 4) becomes (3.5,
    // 4.5), so a one-pixel stroke covers exactly one pixel column.
    const double half = painter_.pixel() / 2;
    return {p.x + half, p.y + half};
}

GdiShapes::Frame GdiShapes::frame(double left, double top, double right, double bottom, bool inset) const
{
    const Affine& t = dc_.toDrawing;
    // When the transform keeps the axes, the box is mapped into drawing coordinates, sorted, and
    // optionally inset, and the frame's own transform is the identity.
    if (t.keepsAxes()) {
        const DrawingPoint a = t.apply(left, top);
        const DrawingPoint b = t.apply(right, bottom);
        DrawingBox box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        if (inset)
            box = painter_.insideOutline(box);
        return {Affine{}, box, true};
    }
    // Otherwise the sorted logical box is kept with the device context's transform, and no inset
    // is applied.
    return {t, {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)}, false};
}

DrawingPoint GdiShapes::inFrame(const Frame& f, double x, double y) const
{
    return f.drawing ? dc_.toDrawing.apply(x, y) : DrawingPoint{x, y};
}

DrawingPath GdiShapes::rectangle(double left, double top, double right, double bottom, bool inset) const
{
    const Frame f = frame(left, top, right, bottom, inset);
    DrawingPath path;
    const DrawingBox& b = f.box;
    path.polygon({f.t.apply(b.x0, b.y0), f.t.apply(b.x1, b.y0), f.t.apply(b.x1, b.y1), f.t.apply(b.x0, b.y1)}, true);
    return path;
}

DrawingPath GdiShapes::roundRect(double left, double top, double right, double bottom, double cornerW,
                                 double cornerH) const
{
    const Frame f = frame(left, top, right, bottom, true);
    // The corners' size is logical; in the drawing's frame it is scaled as the box is.
    const double w = f.drawing ? cornerW * dc_.toDrawing.a : cornerW;
    const double h = f.drawing ? cornerH * dc_.toDrawing.d : cornerH;
    DrawingPath path;
    // A zero corner size falls back to a plain rectangle, using the default inset.
    if (w == 0 || h == 0)
        return rectangle(left, top, right, bottom);
    path.roundedBox(f.t, f.box.x0, f.box.y0, f.box.x1, f.box.y1, w, h);
    return path;
}

DrawingPath GdiShapes::ellipse(double left, double top, double right, double bottom) const
{
    const Frame f = frame(left, top, right, bottom, true);
    DrawingPath path;
    path.ellipse(f.t, f.box.x0, f.box.y0, f.box.x1, f.box.y1);
    return path;
}

void GdiShapes::arcIn(DrawingPath& path, const Frame& f, double xStart, double yStart, double xEnd, double yEnd) const
{
    const DrawingBox& b = f.box;
    const double cx = (b.x0 + b.x1) / 2;
    const double cy = (b.y0 + b.y1) / 2;
    const double rx = (b.x1 - b.x0) / 2;
    const double ry = (b.y1 - b.y0) / 2;
    // A box with no width or height adds nothing to the path.
    if (rx <= 0 || ry <= 0)
        return;
    // The start and end points are mapped into the same coordinates as the frame's box.
    const DrawingPoint s = inFrame(f, xStart, yStart);
    const DrawingPoint e = inFrame(f, xEnd, yEnd);
    // The rays' angles in the ellipse's own parameter.
    const double from = std::atan2((s.y - cy) / ry, (s.x - cx) / rx);
    double to = std::atan2((e.y - cy) / ry, (e.x - cx) / rx);
    // Counter-clockwise as seen: with y pointing down the parameter decreases,
    // unless the frame mirrors the picture.
    const bool mirrored = f.t.determinant() < 0;
    bool decreasing = dc_.arcDirection != gdi::kClockwise;
    if (mirrored)
        decreasing = !decreasing;
    const double full = 2 * std::numbers::pi;
    double sweep = to - from;
    // The sweep is forced to be strictly negative or strictly positive. Equal start and end rays
    // give a full ellipse, since a sweep of 0 becomes -2π. From 0 to π/2 while decreasing, π/2
    // becomes -3π/2.
    if (decreasing) {
        while (sweep >= 0)
            sweep -= full;
    } else {
        while (sweep <= 0)
            sweep += full;
    }
    path.ellipticArc(f.t, cx, cy, rx, ry, from, sweep);
}

DrawingPath GdiShapes::arc(ArcKind kind, double left, double top, double right, double bottom, double xStart,
                           double yStart, double xEnd, double yEnd) const
{
    const Frame f = frame(left, top, right, bottom, true);
    DrawingPath path;
    // A pie starts at the centre, so closing the path draws both radii.
    if (kind == ArcKind::Pie)
        path.moveTo(f.t.apply((f.box.x0 + f.box.x1) / 2, (f.box.y0 + f.box.y1) / 2));
    arcIn(path, f, xStart, yStart, xEnd, yEnd);
    // A chord closes the path straight from the arc's end back to its start.
    if (kind != ArcKind::Arc)
        path.close();
    return path;
}

void GdiShapes::appendArc(DrawingPath& path, double left, double top, double right, double bottom, double xStart,
                          double yStart, double xEnd, double yEnd) const
{
    // No inset is used, because the arc continues a path drawn from the current position.
    arcIn(path, frame(left, top, right, bottom, false), xStart, yStart, xEnd, yEnd);
}

} // namespace metafile
