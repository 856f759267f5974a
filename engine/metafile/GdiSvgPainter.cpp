// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/GdiSvgPainter.h"

#include "engine/metafile/DibFile.h"
#include "engine/metafile/GdiBitmaps.h"
#include "engine/metafile/TextDecoding.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

namespace metafile {

namespace {

const char* lineCap(int cap)
{
    // Any other cap value, 0 included, maps to round.
    return cap == gdi::kEndCapSquare ? "square" : cap == gdi::kEndCapFlat ? "butt" : "round";
}

const char* lineJoin(int join)
{
    return join == gdi::kJoinBevel ? "bevel" : join == gdi::kJoinMiter ? "miter" : "round";
}

// A thin pen's dash pattern in output pixels, as the old device drew it.
std::vector<double> thinDashes(std::uint32_t dashStyle)
{
    // Output-pixel lengths, multiplied by pixel_ in strokeAttributes. Styles without a pattern
    // return an empty list, and the stroke is then drawn solid.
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
    // Lengths in pen widths. kPenAlternate has no entry, so a wide geometric pen with that style
    // is drawn solid.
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
    // The linear part is written with svgPrecise and the translation with svgNumber.
    return "matrix(" + svgPrecise(t.a) + " " + svgPrecise(t.b) + " " + svgPrecise(t.c) + " " + svgPrecise(t.d) + " " +
           svgNumber(t.e) + " " + svgNumber(t.f) + ")";
}

} // namespace

bool GdiSvgPainter::stroked() const
{
    // Only the dash-style nibble decides, so cap, join and type bits do not matter here.
    return (dc_.pen.style & gdi::kPenStyleMask) != gdi::kPenNull;
}

bool GdiSvgPainter::filled() const
{
    // A pattern brush fills only when its pattern is loaded. Null and unknown brush styles do not
    // fill.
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
    // Scales the logical width by the transform's mean scale, never going below one output pixel.
    // A width of 0 therefore gives one pixel.
    return std::max(dc_.pen.width * dc_.toDrawing.meanScale(), pixel_);
}

DrawingBox GdiSvgPainter::insideOutline(DrawingBox box) const
{
    if (box.x0 > box.x1)
        std::swap(box.x0, box.x1);
    if (box.y0 > box.y1)
        std::swap(box.y0, box.y1);
    // Insets by half the pen so that the stroke's outer edge lies on the box edge. The max keeps
    // the box from turning inside out: a box from 0 to 4 with a pen of 6 becomes 3 to 3.
    if (stroked()) {
        const double inset = penWidth() / 2;
        box.x0 += inset;
        box.y0 += inset;
        box.x1 = std::max(box.x0, box.x1 - inset);
        box.y1 = std::max(box.y0, box.y1 - inset);
    }
    return box;
}

std::string GdiSvgPainter::blendOfMix() const
{
    switch (dc_.mixMode) {
    // With XOR or NOT, a white pen in difference mode inverts what lies below.
    case gdi::kMixXorPen:
    case gdi::kMixNot:
        // Exact where one side is black or white in each channel, as masks are.
        return "mix-blend-mode:difference";
    case gdi::kMixMaskPen:
        return "mix-blend-mode:multiply";
    case gdi::kMixMergePen:
        return "mix-blend-mode:lighten";
    default:
        return {};
    }
}

SvgAttributes GdiSvgPainter::strokeAttributes() const
{
    SvgAttributes a;
    if (!stroked())
        return a.set("stroke", "none");
    graphics::TColor colour = dc_.pen.color;
    // Black, white and NOT mixes replace the pen colour. NOT pairs white with the difference blend
    // from blendOfMix.
    if (dc_.mixMode == gdi::kMixBlack)
        colour = graphics::clBlack;
    else if (dc_.mixMode == gdi::kMixWhite || dc_.mixMode == gdi::kMixNot)
        colour = graphics::clWhite;
    const double width = penWidth();
    a.set("stroke", svgColor(colour)).set("stroke-width", width);
    // The end cap sits in its own nibble above the dash style.
    a.set("stroke-linecap", lineCap((dc_.pen.style >> gdi::kPenEndCapShift) & 0x0F));
    const int join = (dc_.pen.style >> gdi::kPenJoinShift) & 0x0F;
    a.set("stroke-linejoin", lineJoin(join));
    // The miter limit is clamped to at least 1, the smallest value SVG accepts.
    if (join == gdi::kJoinMiter)
        a.set("stroke-miterlimit", std::max(1.0, dc_.miterLimit));
    const std::uint32_t dashStyle = dc_.pen.style & gdi::kPenStyleMask;
    std::vector<double> dashes;
    if (dashStyle == gdi::kPenUserStyle) {
        // User dash lengths are logical. Here they become absolute lengths in the drawing, each at
        // least one pixel.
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
    // Black, white and NOT mixes override the brush entirely, and the fill rule is still set
    // below.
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
    // The winding fill mode maps to nonzero; alternate and any other value map to evenodd.
    return a.set("fill-rule", dc_.polyFillMode == gdi::kWinding ? "nonzero" : "evenodd");
}

// An 8 x 8 pixel tile of the brush's hatch, over the background when opaque;
// the same tile again is the same pattern.
std::string GdiSvgPainter::hatchPattern()
{
    // The tile is 8 output pixels square, with its origin snapped to the output grid.
    const double size = 8 * pixel_;
    const double x = grid_.snapX(dc_.brushOrigin.x);
    const double y = grid_.snapY(dc_.brushOrigin.y);
    std::string body;
    if (dc_.backMode == gdi::kOpaque)
        body += SvgElement("rect").set("width", size).set("height", size).set("fill", svgColor(dc_.backColor)).empty();
    const auto stroke = [&](const std::string& d) {
        body += SvgElement("path")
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
    // The body serves as the key, so identical tiles at the same place share one pattern.
    return pattern(x, y, size, size, body, body);
}

// The brush's bitmap tiled at its own size in output pixels from the brush
// origin, one bitmap pixel an output pixel, on the output's pixels.
std::string GdiSvgPainter::bitmapPattern()
{
    // Works on a copy, so recolouring a monochrome pattern does not change the brush's shared
    // picture.
    DibPicture picture = dc_.brush.pattern->picture;
    if (dc_.brush.pattern->monochrome)
        recolourMonochrome(picture, dc_.textColor, dc_.backColor);
    const double w = picture.width * grid_.width;
    const double h = picture.height * grid_.height;
    const std::string_view bytes(reinterpret_cast<const char*>(picture.file.data()), picture.file.size());
    // The key is built from a hash and the length of the bitmap bytes, not from its much longer
    // base64 text.
    const std::string key = std::to_string(std::hash<std::string_view>{}(bytes)) + ":" + std::to_string(bytes.size());
    const std::string body = SvgElement("image")
                                 .set("width", w)
                                 .set("height", h)
                                 .set("preserveAspectRatio", "none")
                                 .set("image-rendering", "optimizeSpeed")
                                 .set("xlink:href", "data:" + picture.mimeType + ";base64," + base64(picture.file))
                                 .empty();
    return pattern(grid_.snapX(dc_.brushOrigin.x), grid_.snapY(dc_.brushOrigin.y), w, h, key, body);
}

// A tile as a pattern, defined once for every fill that uses the same tile at
// the same place.
std::string GdiSvgPainter::pattern(double x, double y, double width, double height, const std::string& key,
                                   const std::string& body)
{
    // The place is part of the key, so the same tile at another origin or size gets a pattern of
    // its own.
    const std::string place = svgNumber(x) + "," + svgNumber(y) + "," + svgNumber(width) + "," + svgNumber(height);
    const auto [id, added] = document_.idFor("pattern|" + place + "|" + key, "pattern");
    // idFor also reports whether the id is new, and only a new id is defined.
    if (added)
        document_.define(SvgElement("pattern")
                             .set("id", id)
                             .set("patternUnits", "userSpaceOnUse")
                             .set("x", x)
                             .set("y", y)
                             .set("width", width)
                             .set("height", height)
                             .withContent(body) +
                         "\n");
    return id;
}

std::string GdiSvgPainter::clipReference(const ClipArea& area)
{
    // The id is cached on the area itself (svgId is mutable), so every shape sharing the area
    // writes the same reference.
    if (area.svgId.empty()) {
        // The area inside this one is resolved first, because its id is part of this area's key
        // and of its clip-path attribute. The recursion is as deep as the chain.
        const std::string within = area.within ? clipReference(*area.within) : "";
        std::string data;
        if (area.exact) {
            for (const DrawingBox& b : area.boxes)
                data += "M" + svgNumber(b.x0) + "," + svgNumber(b.y0) + "H" + svgNumber(b.x1) + "V" + svgNumber(b.y1) +
                        "H" + svgNumber(b.x0) + "Z";
        } else {
            data = area.outline.svgData();
        }
        if (data.empty())
            data = "M0,0Z"; // an empty area: nothing shows
        // Exact areas use nonzero. Their boxes do not overlap, so either rule gives the same area.
        const char* rule = !area.exact && area.evenOdd ? "evenodd" : "nonzero";
        // The same area built again (a state saved and restored, a clip set
        // anew for each shape) is the same clip path.
        const auto [id, added] = document_.idFor(within + "|" + rule + "|" + data, "clip");
        area.svgId = id;
        if (added) {
            SvgElement clip("clipPath");
            clip.set("id", id);
            if (!within.empty())
                clip.set("clip-path", "url(#" + within + ")");
            document_.define(
                clip.withContent(SvgElement("path").set("d", data).set("clip-rule", rule).empty()) + "\n");
        }
    }
    return area.svgId;
}

void GdiSvgPainter::add(SvgElement element, const std::string& blend)
{
    // The clip-path attribute is added only while a clip is active.
    if (dc_.clip.active())
        element.set("clip-path", "url(#" + clipReference(*dc_.clip.area()) + ")");
    document_.add(element.empty(), blend);
}

void GdiSvgPainter::fillAndStroke(const DrawingPath& path)
{
    // The NOP mix, an empty path, or a device context that neither fills nor strokes draws
    // nothing.
    if (dc_.mixMode == gdi::kMixNop || path.empty() || (!filled() && !stroked()))
        return;
    SvgElement e("path");
    e.set("d", path.svgData()).add(fillAttributes()).add(strokeAttributes());
    add(std::move(e), blendOfMix());
}

void GdiSvgPainter::fill(const DrawingPath& path)
{
    // This fill draws only when the brush fills. The pen is not asked.
    if (dc_.mixMode == gdi::kMixNop || path.empty() || !filled())
        return;
    SvgElement e("path");
    e.set("d", path.svgData()).add(fillAttributes()).set("stroke", "none");
    add(std::move(e), blendOfMix());
}

void GdiSvgPainter::stroke(const DrawingPath& path)
{
    if (dc_.mixMode == gdi::kMixNop || path.empty() || !stroked())
        return;
    SvgElement e("path");
    e.set("d", path.svgData()).set("fill", "none").add(strokeAttributes());
    add(std::move(e), blendOfMix());
}

void GdiSvgPainter::fillWith(const DrawingPath& path, graphics::TColor color)
{
    // fillWith ignores the brush, the mix mode and the blend, and uses only the given colour.
    if (path.empty())
        return;
    SvgElement e("path");
    e.set("d", path.svgData()).set("fill", svgColor(color)).set("stroke", "none");
    add(std::move(e));
}

void GdiSvgPainter::rasterFill(const DrawingPath& area, std::uint32_t rop)
{
    if (rop == gdi::kRopBlackness) {
        fillWith(area, graphics::clBlack);
    } else if (rop == gdi::kRopWhiteness) {
        fillWith(area, graphics::clWhite);
    } else if (rop == gdi::kRopDstInvert || rop == gdi::kRopPatInvert || rop == gdi::kRopPatAnd ||
               rop == gdi::kRopPatOr) {
        // The brush combined with what is drawn, as the pen's mix modes do.
        GdiDeviceContext combining = dc_;
        combining.mixMode = rop == gdi::kRopDstInvert   ? gdi::kMixNot
                            : rop == gdi::kRopPatInvert ? gdi::kMixXorPen
                            : rop == gdi::kRopPatAnd    ? gdi::kMixMaskPen
                                                        : gdi::kMixMergePen;
        if (rop == gdi::kRopDstInvert)
            combining.brush = GdiBrush{};
        GdiSvgPainter(document_, combining, grid_).fill(area);
    } else if (rop != gdi::kRopNop) {
        fill(area);
    }
}

void GdiSvgPainter::gradient(const DrawingPath& area, DrawingPoint from, graphics::TColor fromColor, DrawingPoint to,
                             graphics::TColor toColor)
{
    if (area.empty())
        return;
    // Each call makes a new id, so gradients are never shared.
    const std::string id = document_.newId("gradient");
    SvgElement g("linearGradient");
    g.set("id", id).set("gradientUnits", "userSpaceOnUse").set("x1", from.x).set("y1", from.y).set("x2", to.x).set(
        "y2", to.y);
    document_.define(g.withContent(SvgElement("stop").set("offset", "0").set("stop-color", svgColor(fromColor)).empty() +
                                   SvgElement("stop").set("offset", "1").set("stop-color", svgColor(toColor)).empty()) +
                     "\n");
    SvgElement e("path");
    e.set("d", area.svgData()).set("fill", "url(#" + id + ")").set("stroke", "none");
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
    if (!run.glyphs.empty()) {
        SvgElement glyphs("path");
        glyphs.set("d", run.glyphs.svgData()).set("fill", svgColor(run.color));
        if (run.hairline > 0)
            glyphs.set("stroke", svgColor(run.color)).set("stroke-width", run.hairline);
        content += glyphs.empty();
    }
    for (const DrawingBox& line : run.lines)
        box(line, run.color);
    if (content.empty())
        return;
    // The run's shapes are given in its own coordinates, and the matrix maps them onto the
    // drawing.
    std::string out = SvgElement("g").set("transform", matrix(run.toDrawing)).withContent(content);
    // The clipping area lies in the drawing's coordinates, outside the text's own.
    if (dc_.clip.active())
        out = SvgElement("g").set("clip-path", "url(#" + clipReference(*dc_.clip.area()) + ")").withContent(out);
    document_.add(out);
}

// Where an axis-parallel destination lies on the output's pixels.
std::optional<DrawingBox> GdiSvgPainter::onPixels(const Affine& t) const
{
    if (!t.keepsAxes())
        return std::nullopt;
    // Turns the destination edges into output pixel indices. With grid x0 = 0 and width 0.5, e =
    // 1.2 and a = 2 give 2 and 6, which is 4 pixels.
    const double x0 = std::round((t.e - grid_.x0) / grid_.width);
    const double x1 = std::round((t.e + t.a - grid_.x0) / grid_.width);
    const double y0 = std::round((t.f - grid_.y0) / grid_.height);
    const double y1 = std::round((t.f + t.d - grid_.y0) / grid_.height);
    return DrawingBox{x0, y0, x1, y1};
}

void GdiSvgPainter::image(const DrawingImage& placed)
{
    const DrawingBox& s = placed.source;
    const DibPicture& picture = placed.picture;
    if (s.x1 <= s.x0 || s.y1 <= s.y0 || picture.file.empty())
        return;
    // Upright, the bitmap is stretched here onto the very output pixels it
    // covers, nearest pixel by pixel, as the old device stretched it: the
    // renderer then draws it one to one and adds no colour of its own.
    if (const std::optional<DrawingBox> box = onPixels(placed.toDrawing)) {
        // A mirrored destination has x1 < x0, so the sizes use abs and the flips go to the
        // resampler.
        const int w = static_cast<int>(std::abs(box->x1 - box->x0));
        const int h = static_cast<int>(std::abs(box->y1 - box->y0));
        // A destination that rounds to no pixels draws nothing.
        if (w == 0 || h == 0)
            return;
        // When resampling gives nothing, the code falls through to draw the original picture.
        if (const auto scaled = resampleNearest(picture, s, w, h, box->x1 < box->x0, box->y1 < box->y0)) {
            DrawingImage upright = placed;
            upright.picture = *scaled;
            upright.source = {0, 0, double(w), double(h)};
            const double x = grid_.x0 + std::min(box->x0, box->x1) * grid_.width;
            const double y = grid_.y0 + std::min(box->y0, box->y1) * grid_.height;
            // Maps the unit square onto the covered pixels, from their top-left corner.
            upright.toDrawing = {w * grid_.width, 0, 0, h * grid_.height, x, y};
            drawImage(upright);
            return;
        }
    }
    drawImage(placed);
}

void GdiSvgPainter::drawImage(const DrawingImage& placed)
{
    const DrawingBox& s = placed.source;
    const DibPicture& picture = placed.picture;
    // The source part fills the unit square, stretched; the transform places it.
    const std::string inner = SvgElement("image")
                                  .set("width", picture.width)
                                  .set("height", picture.height)
                                  .set("preserveAspectRatio", "none")
                                  .set("image-rendering", "optimizeSpeed")
                                  .set("xlink:href", "data:" + picture.mimeType + ";base64," + base64(picture.file))
                                  .empty();
    SvgElement view("svg");
    // A one-unit inner svg whose viewBox is the source part. With overflow hidden, pixels outside
    // the source are cut off.
    view.set("width", 1)
        .set("height", 1)
        .set("viewBox", svgNumber(s.x0) + " " + svgNumber(s.y0) + " " + svgNumber(s.x1 - s.x0) + " " +
                            svgNumber(s.y1 - s.y0))
        .set("preserveAspectRatio", "none")
        .set("overflow", "hidden");
    SvgElement group("g");
    group.set("transform", matrix(placed.toDrawing));
    if (placed.opacity < 1)
        group.set("opacity", placed.opacity);
    // The raster operations that combine source and destination, as blend modes
    // (exact where one side is black or white, as with masks).
    const char* blend = placed.rop == gdi::kRopSrcAnd      ? "mix-blend-mode:multiply"
                        : placed.rop == gdi::kRopSrcPaint  ? "mix-blend-mode:lighten"
                        : placed.rop == gdi::kRopSrcInvert ? "mix-blend-mode:difference"
                                                           : "";
    std::string out = group.withContent(view.withContent(inner));
    if (dc_.clip.active())
        out = SvgElement("g").set("clip-path", "url(#" + clipReference(*dc_.clip.area()) + ")").withContent(out);
    document_.add(out, blend);
}

} // namespace metafile
