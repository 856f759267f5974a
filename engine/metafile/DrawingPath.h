// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// An outline in the drawing's coordinates, made of figures of straight and
// cubic Bézier segments: what every shape of a metafile becomes before it is
// written as SVG path data. Shapes given in logical coordinates are built here
// through the transform that places them, so that a rotated or sheared page
// turns them as it turns everything else.

#include "engine/metafile/Affine.h"

#include <cmath>
#include <string>
#include <vector>

namespace metafile {

// A box in the drawing's coordinates.
struct DrawingBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Where the output's pixels lie in the drawing: the top left corner of the
// picture and one pixel's width and height, in the drawing's units.
struct PixelGrid {
    double x0 = 0, y0 = 0;
    double width = 1, height = 1;
    double mean() const { return std::sqrt(width * height); }
    double snapX(double x) const { return x0 + std::round((x - x0) / width) * width; }
    double snapY(double y) const { return y0 + std::round((y - y0) / height) * height; }
};

class DrawingPath {
  public:
    void moveTo(DrawingPoint p);
    void lineTo(DrawingPoint p);
    void cubicTo(DrawingPoint c1, DrawingPoint c2, DrawingPoint p);
    void close();

    // A figure through the points, closed when asked.
    void polygon(const std::vector<DrawingPoint>& points, bool closed);
    // An axis-parallel box.
    void box(const DrawingBox& b);
    // The ellipse inscribed in the logical box (x0,y0)-(x1,y1), placed by t.
    void ellipse(const Affine& t, double x0, double y0, double x1, double y1);
    // Part of that ellipse from angle `from` turning by `sweep` (radians, in the
    // ellipse's own parameter; positive turns from the x axis towards the y axis),
    // as Bézier segments continuing the current figure (a line leads to its start
    // when the figure has begun, a new figure starts there otherwise).
    void ellipticArc(const Affine& t, double cx, double cy, double rx, double ry, double from, double sweep);
    // A box with rounded corners of the given full width and height (logical).
    void roundedBox(const Affine& t, double x0, double y0, double x1, double y1, double cornerW, double cornerH);

    void append(const DrawingPath& other);
    void transform(const Affine& t);

    bool empty() const { return commands_.empty(); }
    bool figureOpen() const { return figureOpen_; }
    DrawingPoint current() const { return current_; }
    // The SVG path data ("M... L... C... Z").
    std::string svgData() const;

  private:
    enum class Op { Move, Line, Cubic, Close };
    struct Command {
        Op op;
        DrawingPoint p[3];
    };
    std::vector<Command> commands_;
    DrawingPoint current_;
    DrawingPoint figureStart_;
    bool figureOpen_ = false;
};

} // namespace metafile
