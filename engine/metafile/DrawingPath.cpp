// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/DrawingPath.h"

#include "engine/metafile/SvgWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace metafile {

namespace {

// ellipticArc cuts an arc into pieces no longer than this, so a full turn becomes four cubics and
// a half turn two.
constexpr double kQuarterTurn = std::numbers::pi / 2;

// Formats a point as "x,y". svgData puts this straight after a command letter and uses spaces
// between the points of a cubic.
std::string point(DrawingPoint p)
{
    return svgNumber(p.x) + "," + svgNumber(p.y);
}

} // namespace

// Starts a new figure. figureStart_ is kept so that close() can bring current_ back to it, and
// figureOpen_ is set so the next lineTo or cubicTo adds no extra move of its own.
void DrawingPath::moveTo(DrawingPoint p)
{
    commands_.push_back({Op::Move, {p, {}, {}}});
    current_ = p;
    figureStart_ = p;
    figureOpen_ = true;
}

// With no open figure (an empty path, or right after close) it first moves to current_, so every L
// in the SVG data follows an M. After a close that point is the closed figure's start.
void DrawingPath::lineTo(DrawingPoint p)
{
    if (!figureOpen_)
        moveTo(current_);
    commands_.push_back({Op::Line, {p, {}, {}}});
    current_ = p;
}

// Opens a figure at current_ when none is open, as lineTo does.
void DrawingPath::cubicTo(DrawingPoint c1, DrawingPoint c2, DrawingPoint p)
{
    if (!figureOpen_)
        moveTo(current_);
    commands_.push_back({Op::Cubic, {c1, c2, p}});
    current_ = p;
}

// Closing an already closed figure adds nothing, so a second close writes no second Z. current_
// becomes the figure's start, the point SVG continues from after a Z.
void DrawingPath::close()
{
    if (!figureOpen_)
        return;
    commands_.push_back({Op::Close, {}});
    current_ = figureStart_;
    figureOpen_ = false;
}

// Empty input adds nothing. A single point gives a lone move, followed by a Z when closed. Each
// call begins its own figure even if one is open.
void DrawingPath::polygon(const std::vector<DrawingPoint>& points, bool closed)
{
    if (points.empty())
        return;
    moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        lineTo(points[i]);
    if (closed)
        close();
}

// Corners are visited (x0,y0), (x1,y0), (x1,y1), (x0,y1) with no transform, because the box is
// already in drawing coordinates.
void DrawingPath::box(const DrawingBox& b)
{
    polygon({{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}}, true);
}

// Centre and radii come from the box, and abs makes reversed corners give the same ellipse: box
// (10,20)-(0,0) gives centre (5,10), rx 5 and ry 10.
void DrawingPath::ellipse(const Affine& t, double x0, double y0, double x1, double y1)
{
    const double cx = (x0 + x1) / 2;
    const double cy = (y0 + y1) / 2;
    const double rx = std::abs(x1 - x0) / 2;
    const double ry = std::abs(y1 - y0) / 2;
    figureOpen_ = false; // an ellipse is a figure of its own
    // A full turn from angle 0 makes four quarter segments, beginning at the logical point (cx+rx,
    // cy).
    ellipticArc(t, cx, cy, rx, ry, 0, 2 * std::numbers::pi);
    close();
}

// `at` maps a parameter angle to a point through t. `tangent` maps the derivative through t's
// linear part only, because it is a direction and not a position. An affine map carries a Bézier
// to a Bézier, so control points built after t are exactly the mapped logical ones.
void DrawingPath::ellipticArc(const Affine& t, double cx, double cy, double rx, double ry, double from, double sweep)
{
    const auto at = [&](double angle) { return t.apply(cx + rx * std::cos(angle), cy + ry * std::sin(angle)); };
    const auto tangent = [&](double angle) { return t.applyLinear(-rx * std::sin(angle), ry * std::cos(angle)); };
    const DrawingPoint start = at(from);
    if (figureOpen_)
        lineTo(start);
    else
        moveTo(start);
    // Segments of at most a quarter turn, each a cubic with the usual handle length.
    const int segments = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / kQuarterTurn - 1e-9)));
    // Example: a sweep of 3π/2 gives ceil(3 − 1e-9) = 3 segments. The 1e-9 keeps an exact multiple
    // from becoming one piece more through rounding, and a zero sweep still gives one segment.
    const double step = sweep / segments;
    // For a quarter turn k ≈ 0.5523. A negative sweep makes k negative, which turns the handles
    // with the direction of travel.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double angle = from;
    for (int i = 0; i < segments; ++i) {
        const double next = angle + step;
        const DrawingPoint p0 = at(angle);
        const DrawingPoint p1 = at(next);
        const DrawingPoint d0 = tangent(angle);
        const DrawingPoint d1 = tangent(next);
        // Each handle lies on the tangent, k times its length from the segment's end: ahead of the
        // start and behind the end.
        cubicTo({p0.x + k * d0.x, p0.y + k * d0.y}, {p1.x - k * d1.x, p1.y - k * d1.y}, p1);
        angle = next;
    }
}

// Corners are sorted first. Each radius is half the given corner size, capped at half the side.
// Example: box 0..10 × 0..4 with corners 8×8 gives rx 4 and ry 2.
void DrawingPath::roundedBox(const Affine& t, double x0, double y0, double x1, double y1, double cornerW,
                             double cornerH)
{
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    const double rx = std::min(std::abs(cornerW) / 2, (x1 - x0) / 2);
    const double ry = std::min(std::abs(cornerH) / 2, (y1 - y0) / 2);
    const double pi = std::numbers::pi;
    figureOpen_ = false;
    moveTo(t.apply(x0 + rx, y0));
    // The figure is open, so each arc draws the straight edge from the last point to its own start
    // as a line. The four corners run top right, bottom right, bottom left, top left, with angles
    // going from −π/2 up to 3π/2.
    ellipticArc(t, x1 - rx, y0 + ry, rx, ry, -pi / 2, pi / 2);
    ellipticArc(t, x1 - rx, y1 - ry, rx, ry, 0, pi / 2);
    ellipticArc(t, x0 + rx, y1 - ry, rx, ry, pi / 2, pi / 2);
    ellipticArc(t, x0 + rx, y0 + ry, rx, ry, pi, pi / 2);
    // The last arc ends at (x0+rx, y0), the figure's start, so the Z adds no visible edge.
    close();
}

// The path's state is taken from `other` only when it has commands, so appending an empty path
// keeps this path's current point and open figure.
void DrawingPath::append(const DrawingPath& other)
{
    commands_.insert(commands_.end(), other.commands_.begin(), other.commands_.end());
    if (!other.commands_.empty()) {
        current_ = other.current_;
        figureStart_ = other.figureStart_;
        figureOpen_ = other.figureOpen_;
    }
}

// Every stored slot is mapped, including the unused ones of moves and closes, which svgData never
// reads. The current point and figure start move too, so later segments continue in the new space.
void DrawingPath::transform(const Affine& t)
{
    for (Command& c : commands_)
        for (DrawingPoint& p : c.p)
            p = t.apply(p);
    current_ = t.apply(current_);
    figureStart_ = t.apply(figureStart_);
}

// Commands are joined with no separator, since each letter starts a new one, e.g. "M0,0L10,0Z".
std::string DrawingPath::svgData() const
{
    std::string d;
    for (const Command& c : commands_) {
        switch (c.op) {
        case Op::Move:
            d += "M" + point(c.p[0]);
            break;
        case Op::Line:
            d += "L" + point(c.p[0]);
            break;
        case Op::Cubic:
            d += "C" + point(c.p[0]) + " " + point(c.p[1]) + " " + point(c.p[2]);
            break;
        case Op::Close:
            d += "Z";
            break;
        }
    }
    return d;
}

} // namespace metafile
