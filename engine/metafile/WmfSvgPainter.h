// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The SVG side of the Windows metafile player: shapes, text and bitmaps given in
// the drawing's coordinates become SVG elements, styled by the device context's
// pen, brush, font and colours at the moment of the call.

#include "engine/metafile/SvgWriter.h"
#include "engine/metafile/WmfDeviceContext.h"
#include "engine/metafile/WmfMapping.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace metafile {

using DrawingPoint = std::pair<double, double>;

// An elliptic arc from start to end, counter-clockwise on the screen.
struct DrawingArc {
    double cx, cy, rx, ry;
    double startX, startY, endX, endY;
    bool full;     // start and end meet: the whole ellipse
    bool largeArc; // the sweep is more than half the ellipse
};

enum class ArcKind { Arc, Pie, Chord };

// A run of text, placed: its baseline start (and each character's x when the
// metafile gives advances), its size, its alignment bits and its XML content.
struct DrawingText {
    std::vector<double> xs;
    double y;
    double size;
    std::uint16_t horizontalAlign;
    std::string xml;
};

class WmfSvgPainter {
  public:
    WmfSvgPainter(SvgDocument& document, const WmfDeviceContext& dc, const WmfMapping& map)
        : document_(document), dc_(dc), map_(map)
    {
    }

    bool stroked() const;
    bool filled() const;
    double penWidth() const;
    // The box inset by half the pen, so that the outline lies inside it.
    DrawingBox insideOutline(DrawingBox box) const;

    void line(double x1, double y1, double x2, double y2);
    // cornerWidth, cornerHeight: the rounded corners' size in logical units; 0 for square.
    void rectangle(const DrawingBox& box, double cornerWidth, double cornerHeight);
    void ellipse(const DrawingBox& box);
    void polygon(const std::vector<DrawingPoint>& points);
    void polyline(const std::vector<DrawingPoint>& points);
    void polyPolygon(const std::vector<std::vector<DrawingPoint>>& polygons);
    void arc(ArcKind kind, const DrawingArc& arc);
    void fillRect(double x, double y, double width, double height, graphics::TColor color);
    void brushRect(double x, double y, double width, double height); // the brush, no outline
    void text(const DrawingText& run);
    // A BMP file stretched over the box; a box given right to left or bottom to top
    // mirrors the picture.
    void image(double x0, double y0, double x1, double y1, std::span<const std::uint8_t> bmpFile);

  private:
    SvgAttributes strokeAttributes() const;
    SvgAttributes fillAttributes();
    std::string hatchPattern();
    std::string pointList(const std::vector<DrawingPoint>& points) const;

    SvgDocument& document_;
    const WmfDeviceContext& dc_;
    const WmfMapping& map_;
    int nextPatternId_ = 0;
};

} // namespace metafile
