#include "engine/metafile/GdiSvgPainter.h"

#include "engine/metafile/DibFile.h"
#include "engine/metafile/TextDecoding.h"

#include <algorithm>
#include <cmath>

namespace metafile {

namespace {

const char* lineCap(int cap)
{
    return cap == gdi::kEndCapSquare ? "square" : cap == gdi::kEndCapFlat ? "butt" : "round";
}

const char* lineJoin(int join)
{
    return join == gdi::kJoinBevel ? "bevel" : join == gdi::kJoinMiter ? "miter" : "round";
}

// A thin pen's dash pattern in output pixels, as the old device drew it.
std::vector<double> thinDashes(std::uint32_t dashStyle)
{
    switch (dashStyle) {
    case gdi::kPenDash:
        return {18, 6};
    case gdi::kPenDot:
        return {3, 3};
    case gdi::kPenDashDot:
        return {9, 6, 3, 6};
    case gdi::kPenDashDotDot:
        return {9, 3, 3, 3, 3, 3};
    case gdi::kPenAlternate:
        return {1, 1};
    default:
        return {};
    }
}

// A wide pen's dash pattern in pen widths.
std::vector<double> wideDashes(std::uint32_t dashStyle)
{
    switch (dashStyle) {
    case gdi::kPenDash:
        return {3, 1};
    case gdi::kPenDot:
        return {1, 1};
    case gdi::kPenDashDot:
        return {3, 1, 1, 1};
    case gdi::kPenDashDotDot:
        return {3, 1, 1, 1, 1, 1};
    default:
        return {};
    }
}

std::string matrix(const Affine& t)
{
    return "matrix(" + svgPrecise(t.a) + " " + svgPrecise(t.b) + " " + svgPrecise(t.c) + " " + svgPrecise(t.d) + " " +
           svgNumber(t.e) + " " + svgNumber(t.f) + ")";
}

std::string fontFamilyValue(const std::string& family)
{
    // CSS quotes the name; a quote inside it cannot be written, and no
    // installed family has one.
    std::string name;
    for (char c : family)
        if (c != '\'' && c != '"' && c != '\\')
            name += c;
    return "'" + escapeXml(name) + "'";
}

} // namespace

bool GdiSvgPainter::stroked() const
{
    return (dc_.pen.style & gdi::kPenStyleMask) != gdi::kPenNull;
}

bool GdiSvgPainter::filled() const
{
    switch (dc_.brush.style) {
    case gdi::kBrushSolid:
    case gdi::kBrushHatched:
        return true;
    case gdi::kBrushPattern:
    case gdi::kBrushDibPattern:
    case gdi::kBrushDibPatternPt:
        return dc_.brush.pattern != nullptr;
    default:
        return false;
    }
}

double GdiSvgPainter::penWidth() const
{
    return std::max(dc_.pen.width * dc_.toDrawing.meanScale(), pixel_);
}

DrawingBox GdiSvgPainter::insideOutline(DrawingBox box) const
{
    if (box.x0 > box.x1)
        std::swap(box.x0, box.x1);
    if (box.y0 > box.y1)
        std::swap(box.y0, box.y1);
    if (stroked()) {
        const double inset = penWidth() / 2;
        box.x0 += inset;
        box.y0 += inset;
        box.x1 = std::max(box.x0, box.x1 - inset);
        box.y1 = std::max(box.y0, box.y1 - inset);
    }
    return box;
}

SvgAttributes GdiSvgPainter::mixAttributes(bool& drawsNothing) const
{
    SvgAttributes a;
    drawsNothing = dc_.mixMode == gdi::kMixNop;
    switch (dc_.mixMode) {
    case gdi::kMixXorPen:
    case gdi::kMixNot:
        // Exact where one side is black or white in each channel, as masks are.
        return a.set("style", "mix-blend-mode:difference");
    case gdi::kMixMaskPen:
        return a.set("style", "mix-blend-mode:multiply");
    case gdi::kMixMergePen:
        return a.set("style", "mix-blend-mode:lighten");
    default:
        return a;
    }
}

SvgAttributes GdiSvgPainter::strokeAttributes() const
{
    SvgAttributes a;
    if (!stroked())
        return a.set("stroke", "none");
    graphics::TColor colour = dc_.pen.color;
    if (dc_.mixMode == gdi::kMixBlack)
        colour = graphics::clBlack;
    else if (dc_.mixMode == gdi::kMixWhite || dc_.mixMode == gdi::kMixNot)
        colour = graphics::clWhite;
    const double width = penWidth();
    a.set("stroke", svgColor(colour)).set("stroke-width", width);
    a.set("stroke-linecap", lineCap((dc_.pen.style >> gdi::kPenEndCapShift) & 0x0F));
    const int join = (dc_.pen.style >> gdi::kPenJoinShift) & 0x0F;
    a.set("stroke-linejoin", lineJoin(join));
    if (join == gdi::kJoinMiter)
        a.set("stroke-miterlimit", std::max(1.0, dc_.miterLimit));
    const std::uint32_t dashStyle = dc_.pen.style & gdi::kPenStyleMask;
    std::vector<double> dashes;
    if (dashStyle == gdi::kPenUserStyle) {
        for (double d : dc_.pen.userDashes)
            dashes.push_back(std::max(std::abs(d) * dc_.toDrawing.meanScale(), pixel_));
    } else if (width > 1.5 * pixel_ && (dc_.pen.style & gdi::kPenGeometric)) {
        for (double d : wideDashes(dashStyle))
            dashes.push_back(d * width);
    } else {
        for (double d : thinDashes(dashStyle))
            dashes.push_back(d * pixel_);
    }
    if (!dashes.empty()) {
        std::string list;
        for (double dash : dashes)
            list += (list.empty() ? "" : ",") + svgNumber(dash);
        a.set("stroke-dasharray", list);
    }
    return a;
}

SvgAttributes GdiSvgPainter::fillAttributes()
{
    SvgAttributes a;
    if (!filled())
        return a.set("fill", "none");
    if (dc_.mixMode == gdi::kMixBlack)
        a.set("fill", svgColor(graphics::clBlack));
    else if (dc_.mixMode == gdi::kMixWhite || dc_.mixMode == gdi::kMixNot)
        a.set("fill", svgColor(graphics::clWhite));
    else if (dc_.brush.style == gdi::kBrushHatched)
        a.set("fill", "url(#" + hatchPattern() + ")");
    else if (dc_.brush.style != gdi::kBrushSolid)
        a.set("fill", "url(#" + bitmapPattern() + ")");
    else
        a.set("fill", svgColor(dc_.brush.color));
    return a.set("fill-rule", dc_.polyFillMode == gdi::kWinding ? "nonzero" : "evenodd");
}

// An 8 x 8 pixel tile of the brush's hatch, over the background when opaque.
std::string GdiSvgPainter::hatchPattern()
{
    const std::string id = document_.newId("pattern");
    const double size = 8 * pixel_;
    std::string tile = SvgElement("pattern")
                           .set("id", id)
                           .set("patternUnits", "userSpaceOnUse")
                           .set("x", dc_.brushOrigin.x)
                           .set("y", dc_.brushOrigin.y)
                           .set("width", size)
                           .set("height", size)
                           .open();
    if (dc_.backMode == gdi::kOpaque)
        tile += SvgElement("rect").set("width", size).set("height", size).set("fill", svgColor(dc_.backColor)).empty();
    const auto stroke = [&](const std::string& d) {
        tile += SvgElement("path")
                    .set("d", d)
                    .set("stroke", svgColor(dc_.brush.color))
                    .set("stroke-width", pixel_)
                    .empty();
    };
    const std::uint32_t hatch = dc_.brush.hatch;
    const std::string half = svgNumber(size / 2);
    const std::string all = svgNumber(size);
    if (hatch == gdi::kHatchHorizontal || hatch == gdi::kHatchCross)
        stroke("M0," + half + "H" + all);
    if (hatch == gdi::kHatchVertical || hatch == gdi::kHatchCross)
        stroke("M" + half + ",0V" + all);
    if (hatch == gdi::kHatchForwardDiagonal || hatch == gdi::kHatchDiagonalCross)
        stroke("M0,0L" + all + "," + all);
    if (hatch == gdi::kHatchBackwardDiagonal || hatch == gdi::kHatchDiagonalCross)
        stroke("M0," + all + "L" + all + ",0");
    document_.define(tile + "</pattern>\n");
    return id;
}

// The brush's bitmap tiled at its own size in output pixels from the brush origin.
std::string GdiSvgPainter::bitmapPattern()
{
    const std::string id = document_.newId("pattern");
    std::optional<DibPicture> picture = packedDibPicture(dc_.brush.pattern->dib);
    if (!picture) {
        document_.define(SvgElement("pattern").set("id", id).set("width", 1).set("height", 1).empty() + "\n");
        return id;
    }
    if (dc_.brush.pattern->monochrome)
        recolourMonochrome(*picture, dc_.textColor, dc_.backColor);
    const double w = picture->width * pixel_;
    const double h = picture->height * pixel_;
    std::string tile = SvgElement("pattern")
                           .set("id", id)
                           .set("patternUnits", "userSpaceOnUse")
                           .set("x", dc_.brushOrigin.x)
                           .set("y", dc_.brushOrigin.y)
                           .set("width", w)
                           .set("height", h)
                           .open();
    tile += SvgElement("image")
                .set("width", w)
                .set("height", h)
                .set("preserveAspectRatio", "none")
                .set("image-rendering", "optimizeSpeed")
                .set("xlink:href", "data:" + picture->mimeType + ";base64," + base64(picture->file))
                .empty();
    document_.define(tile + "</pattern>\n");
    return id;
}

std::string GdiSvgPainter::clipReference(const ClipArea& area)
{
    if (area.svgId.empty()) {
        SvgElement clip("clipPath");
        area.svgId = document_.newId("clip");
        clip.set("id", area.svgId);
        if (area.within)
            clip.set("clip-path", "url(#" + clipReference(*area.within) + ")");
        const std::string shape = SvgElement("path")
                                      .set("d", area.outline.empty() ? "M0,0Z" : area.outline.svgData())
                                      .set("clip-rule", area.evenOdd ? "evenodd" : "nonzero")
                                      .empty();
        document_.define(clip.withContent(shape) + "\n");
    }
    return area.svgId;
}

void GdiSvgPainter::add(SvgElement element)
{
    if (dc_.clip.active())
        element.set("clip-path", "url(#" + clipReference(*dc_.clip.area()) + ")");
    document_.add(element.empty());
}

void GdiSvgPainter::fillAndStroke(const DrawingPath& path)
{
    bool nothing = false;
    const SvgAttributes mix = mixAttributes(nothing);
    if (nothing || path.empty() || (!filled() && !stroked()))
        return;
    SvgElement e("path");
    e.set("d", path.svgData()).add(fillAttributes()).add(strokeAttributes()).add(mix);
    add(std::move(e));
}

void GdiSvgPainter::fill(const DrawingPath& path)
{
    bool nothing = false;
    const SvgAttributes mix = mixAttributes(nothing);
    if (nothing || path.empty() || !filled())
        return;
    SvgElement e("path");
    e.set("d", path.svgData()).add(fillAttributes()).set("stroke", "none").add(mix);
    add(std::move(e));
}

void GdiSvgPainter::stroke(const DrawingPath& path)
{
    bool nothing = false;
    const SvgAttributes mix = mixAttributes(nothing);
    if (nothing || path.empty() || !stroked())
        return;
    SvgElement e("path");
    e.set("d", path.svgData()).set("fill", "none").add(strokeAttributes()).add(mix);
    add(std::move(e));
}

void GdiSvgPainter::fillWith(const DrawingPath& path, graphics::TColor color)
{
    if (path.empty())
        return;
    SvgElement e("path");
    e.set("d", path.svgData()).set("fill", svgColor(color)).set("stroke", "none");
    add(std::move(e));
}

void GdiSvgPainter::text(const DrawingText& run)
{
    std::string content;
    const auto box = [&](const DrawingBox& b, graphics::TColor colour) {
        content += SvgElement("rect")
                       .set("x", b.x0)
                       .set("y", b.y0)
                       .set("width", b.x1 - b.x0)
                       .set("height", b.y1 - b.y0)
                       .set("fill", svgColor(colour))
                       .empty();
    };
    if (run.background)
        box(*run.background, run.backColor);
    for (const PlacedGlyph& g : run.glyphs) {
        if (g.xml.empty() || g.family.empty())
            continue;
        SvgElement t("text");
        if (run.widthScale != 1)
            t.set("transform", "translate(" + svgNumber(g.x) + " " + svgNumber(g.y) + ") scale(" +
                                   svgPrecise(run.widthScale) + " 1)");
        else
            t.set("x", g.x).set("y", g.y);
        t.set("font-family", fontFamilyValue(g.family));
        content += t.withContent(g.xml);
    }
    for (const DrawingBox& line : run.lines)
        box(line, run.color);
    if (content.empty())
        return;

    SvgElement group("g");
    group.set("transform", matrix(run.toDrawing)).set("font-size", run.size);
    if (run.weight != 400)
        group.set("font-weight", std::to_string(std::clamp(run.weight, 100, 900) / 100 * 100));
    if (run.italic)
        group.set("font-style", "italic");
    group.set("fill", svgColor(run.color)).set("xml:space", "preserve");
    std::string out = group.withContent(content);
    // The clipping area lies in the drawing's coordinates, outside the text's own.
    if (dc_.clip.active())
        out = SvgElement("g").set("clip-path", "url(#" + clipReference(*dc_.clip.area()) + ")").withContent(out);
    document_.add(out);
}

void GdiSvgPainter::image(const DrawingImage& picture)
{
    const DrawingBox& s = picture.source;
    if (s.x1 <= s.x0 || s.y1 <= s.y0 || picture.bmpFile.empty())
        return;
    const std::string mime = picture.bmpFile.size() > 1 && picture.bmpFile[0] == 'B' && picture.bmpFile[1] == 'M'
                                 ? "image/bmp"
                             : picture.bmpFile.size() > 1 && picture.bmpFile[0] == 0xFF ? "image/jpeg"
                                                                                       : "image/png";
    // The source part fills the unit square, stretched; the transform places it.
    const std::string inner = SvgElement("image")
                                  .set("width", picture.width)
                                  .set("height", picture.height)
                                  .set("preserveAspectRatio", "none")
                                  .set("image-rendering", "optimizeSpeed")
                                  .set("xlink:href", "data:" + mime + ";base64," + base64(picture.bmpFile))
                                  .empty();
    SvgElement view("svg");
    view.set("width", 1)
        .set("height", 1)
        .set("viewBox", svgNumber(s.x0) + " " + svgNumber(s.y0) + " " + svgNumber(s.x1 - s.x0) + " " +
                            svgNumber(s.y1 - s.y0))
        .set("preserveAspectRatio", "none")
        .set("overflow", "hidden");
    SvgElement placed("g");
    placed.set("transform", matrix(picture.toDrawing));
    switch (picture.rop) {
    case gdi::kRopSrcAnd:
        placed.set("style", "mix-blend-mode:multiply");
        break;
    case gdi::kRopSrcPaint:
        placed.set("style", "mix-blend-mode:lighten");
        break;
    case gdi::kRopSrcInvert:
        placed.set("style", "mix-blend-mode:difference");
        break;
    default:
        break;
    }
    std::string out = placed.withContent(view.withContent(inner));
    if (dc_.clip.active())
        out = SvgElement("g").set("clip-path", "url(#" + clipReference(*dc_.clip.area()) + ")").withContent(out);
    document_.add(out);
}

} // namespace metafile
