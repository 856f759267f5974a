#pragma once
// The SVG side of both metafile players: outlines, placed text and bitmaps,
// given in the drawing's coordinates, become SVG elements styled by the device
// context's pen, brush, colours, mix mode and clipping area at the moment of
// the call.

#include "engine/metafile/DrawingPath.h"
#include "engine/metafile/GdiDeviceContext.h"
#include "engine/metafile/SvgWriter.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace metafile {

// One character placed in the text's own space: x along the baseline, y down
// from it, the origin where the run's alignment put it.
struct PlacedGlyph {
    double x = 0;
    double y = 0;
    std::string xml;    // the character, escaped
    std::string family; // the font family that draws it
};

// A run of text, placed. toDrawing takes the text's space into the drawing
// (the reference point, the baseline's direction).
struct DrawingText {
    Affine toDrawing;
    std::vector<PlacedGlyph> glyphs;
    double size = 0;       // the em height, drawing units
    double widthScale = 1; // glyphs stretched across when the font asks for a width
    int weight = 400;
    bool italic = false;
    graphics::TColor color = graphics::clBlack;
    std::optional<DrawingBox> background; // filled with backColor before the glyphs
    graphics::TColor backColor = graphics::clWhite;
    std::vector<DrawingBox> lines; // underline and strike-out, in the text colour
};

// A bitmap drawn into a parallelogram: the unit square mapped by toDrawing
// receives the part `source` (pixels from the top left) of the picture.
struct DrawingImage {
    std::vector<std::uint8_t> bmpFile;
    int width = 0;  // the whole picture, pixels
    int height = 0;
    DrawingBox source;
    Affine toDrawing;
    std::uint32_t rop = gdi::kRopSrcCopy;
};

class GdiSvgPainter {
  public:
    // pixel: one output pixel in the drawing's units.
    GdiSvgPainter(SvgDocument& document, const GdiDeviceContext& dc, double pixel)
        : document_(document), dc_(dc), pixel_(pixel)
    {
    }

    double pixel() const { return pixel_; }
    bool stroked() const;
    bool filled() const;
    double penWidth() const; // drawing units
    // The box inset by half the pen, so that the outline lies inside it.
    DrawingBox insideOutline(DrawingBox box) const;

    void fillAndStroke(const DrawingPath& path); // brush inside, pen around
    void fill(const DrawingPath& path);          // brush only
    void stroke(const DrawingPath& path);        // pen only
    void fillWith(const DrawingPath& path, graphics::TColor color); // one colour, no outline
    void text(const DrawingText& run);
    void image(const DrawingImage& picture);

  private:
    SvgAttributes strokeAttributes() const;
    SvgAttributes fillAttributes();
    SvgAttributes mixAttributes(bool& drawsNothing) const;
    std::string hatchPattern();
    std::string bitmapPattern();
    std::string clipReference(const ClipArea& area);
    void add(SvgElement element);

    SvgDocument& document_;
    const GdiDeviceContext& dc_;
    double pixel_;
};

} // namespace metafile
