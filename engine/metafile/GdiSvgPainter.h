// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The SVG side of both metafile players: outlines, placed text and bitmaps,
// given in the drawing's coordinates, become SVG elements styled by the device
// context's pen, brush, colours, mix mode and clipping area at the moment of
// the call.

#include "engine/metafile/DibFile.h"
#include "engine/metafile/DrawingPath.h"
#include "engine/metafile/GdiDeviceContext.h"
#include "engine/metafile/SvgWriter.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace metafile {

// A run of text, placed: the characters' outlines in the text's own space (x
// along the baseline, y down from it), and the way from that space into the
// drawing (the reference point, the baseline's direction).
struct DrawingText {
    Affine toDrawing;
    DrawingPath glyphs;
    double hairline = 0; // a stroke around the glyphs, text units (0: none)
    graphics::TColor color = graphics::clBlack;
    std::optional<DrawingBox> background; // filled with backColor before the glyphs
    graphics::TColor backColor = graphics::clWhite;
    std::vector<DrawingBox> lines; // underline and strike-out, in the text colour
};

// A bitmap drawn into a parallelogram: the unit square mapped by toDrawing
// receives the part `source` (pixels from the top left) of the picture.
struct DrawingImage {
    DibPicture picture;
    DrawingBox source; // pixels from the top left
    Affine toDrawing;
    std::uint32_t rop = gdi::kRopSrcCopy;
    double opacity = 1;
};

class GdiSvgPainter {
  public:
    GdiSvgPainter(SvgDocument& document, const GdiDeviceContext& dc, const PixelGrid& grid)
        : document_(document), dc_(dc), grid_(grid), pixel_(grid.mean())
    {
    }

    const PixelGrid& grid() const { return grid_; }
    double pixel() const { return pixel_; } // one output pixel in the drawing's units (the mean side)
    bool stroked() const;
    bool filled() const;
    double penWidth() const; // drawing units
    // The box inset by half the pen, so that the outline lies inside it.
    DrawingBox insideOutline(DrawingBox box) const;

    void fillAndStroke(const DrawingPath& path); // brush inside, pen around
    void fill(const DrawingPath& path);          // brush only
    void stroke(const DrawingPath& path);        // pen only
    void fillWith(const DrawingPath& path, graphics::TColor color); // one colour, no outline
    // A raster operation without a source bitmap over the area: black, white,
    // the brush, the brush or the destination inverted, or nothing.
    void rasterFill(const DrawingPath& area, std::uint32_t rop);
    // A linear gradient from one colour at `from` to another at `to`, across the area.
    void gradient(const DrawingPath& area, DrawingPoint from, graphics::TColor fromColor, DrawingPoint to,
                  graphics::TColor toColor);
    void text(const DrawingText& run);
    void image(const DrawingImage& picture);

  private:
    SvgAttributes strokeAttributes() const;
    SvgAttributes fillAttributes();
    std::string blendOfMix() const; // the mix mode as a group's blend style

    std::string hatchPattern();
    std::string bitmapPattern();
    std::string pattern(double x, double y, double width, double height, const std::string& key,
                        const std::string& body);
    std::string clipReference(const ClipArea& area);
    std::optional<DrawingBox> onPixels(const Affine& t) const;
    void drawImage(const DrawingImage& placed);
    void add(SvgElement element, const std::string& blend = {});

    SvgDocument& document_;
    const GdiDeviceContext& dc_;
    PixelGrid grid_;
    double pixel_;
};

} // namespace metafile
