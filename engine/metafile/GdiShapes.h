// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The outlines of the shape records both formats share (rectangles, rounded
// rectangles, ellipses, arcs, pies, chords), built from their logical
// coordinates through the device context's transform. Where the transform
// keeps the axes, a shape is built on its box in the drawing, inset by half
// the pen so that the outline lies inside the box as the old device drew it;
// otherwise it is built in logical coordinates and turned with the page.

#include "engine/metafile/DrawingPath.h"
#include "engine/metafile/GdiSvgPainter.h"

namespace metafile {

enum class ArcKind { Arc, Pie, Chord };

class GdiShapes {
  public:
    GdiShapes(const GdiDeviceContext& dc, const GdiSvgPainter& painter) : dc_(dc), painter_(painter) {}

    // A point of a line or polygon: on the pixel's centre, as the old device drew lines.
    DrawingPoint linePoint(double x, double y) const;

    // inset: the outline inside the box (a shape drawn with the pen); without it
    // the box itself (an area filled by a raster operation).
    DrawingPath rectangle(double left, double top, double right, double bottom, bool inset = true) const;
    DrawingPath roundRect(double left, double top, double right, double bottom, double cornerW, double cornerH) const;
    DrawingPath ellipse(double left, double top, double right, double bottom) const;
    // The arc of the ellipse in the box from the ray through (xStart, yStart) to the
    // ray through (xEnd, yEnd), in the device context's arc direction.
    DrawingPath arc(ArcKind kind, double left, double top, double right, double bottom, double xStart, double yStart,
                    double xEnd, double yEnd) const;
    // The same arc continuing `path` (a line leads to its start), for records
    // that draw from the current position.
    void appendArc(DrawingPath& path, double left, double top, double right, double bottom, double xStart,
                   double yStart, double xEnd, double yEnd) const;

  private:
    struct Frame {
        Affine t;       // from the frame's coordinates to the drawing
        DrawingBox box; // the shape's box in the frame's coordinates
        bool drawing;   // the frame is the drawing itself (t is the identity)
    };
    Frame frame(double left, double top, double right, double bottom, bool inset) const;
    DrawingPoint inFrame(const Frame& f, double x, double y) const;
    void arcIn(DrawingPath& path, const Frame& f, double xStart, double yStart, double xEnd, double yEnd) const;

    const GdiDeviceContext& dc_;
    const GdiSvgPainter& painter_;
};

} // namespace metafile
