// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A two-dimensional affine transform in the layout of a metafile's XFORM:
//   x' = a x + c y + e
//   y' = b x + d y + f
// Used for the way from a metafile's logical coordinates to the drawing's.

#include <cmath>
#include <utility>

namespace metafile {

struct DrawingPoint {
    double x = 0;
    double y = 0;
};

struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Affine translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    static Affine scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

    DrawingPoint apply(double x, double y) const { return {a * x + c * y + e, b * x + d * y + f}; }
    DrawingPoint apply(DrawingPoint p) const { return apply(p.x, p.y); }
    // The linear part only: where a vector (a difference of points) goes.
    DrawingPoint applyLinear(double x, double y) const { return {a * x + c * y, b * x + d * y}; }

    // This transform followed by next.
    Affine then(const Affine& next) const
    {
        return {a * next.a + b * next.c,         a * next.b + b * next.d,         c * next.a + d * next.c,
                c * next.b + d * next.d,         e * next.a + f * next.c + next.e, e * next.b + f * next.d + next.f};
    }

    double determinant() const { return a * d - b * c; }
    // How long one unit along x (along y) becomes.
    double scaleX() const { return std::hypot(a, b); }
    double scaleY() const { return std::hypot(c, d); }
    // Lengths that do not follow one axis (pen widths): the mean scale.
    double meanScale() const { return std::sqrt(std::abs(determinant())); }
    // No rotation and no shear: boxes stay boxes.
    bool keepsAxes() const { return b == 0 && c == 0; }
    bool invertible() const { return std::abs(determinant()) > 1e-12 && std::isfinite(determinant()); }
};

} // namespace metafile
