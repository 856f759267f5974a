#include "engine/metafile/TextLayout.h"

#include "engine/metafile/FontFaces.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace metafile {

namespace {

constexpr double kDefaultFontPixels = 12; // a font of height 0
constexpr double kLargestFontPixels = 100000;

FontRequest requestOf(const GdiFont& f)
{
    return {f.face, f.weight > 0 ? f.weight : 400, f.italic, f.pitchAndFamily};
}

double length(DrawingPoint p)
{
    return std::hypot(p.x, p.y);
}

DrawingPoint toLogical(const Affine& t, DrawingPoint v)
{
    if (!t.invertible())
        return {};
    const double det = t.determinant();
    return {(t.d * v.x - t.c * v.y) / det, (-t.b * v.x + t.a * v.y) / det};
}

} // namespace

bool isSymbolFont(const GdiFont& font)
{
    return font.charset == gdi::kCharsetSymbol || fontMetrics(requestOf(font)).symbolEncoded;
}

TextPlacement layoutText(const TextRecord& record, const GdiDeviceContext& dc, double pixel)
{
    const GdiFont& font = dc.font;
    const Affine& t = dc.toDrawing;
    const FontRequest request = requestOf(font);
    const FontMetrics metrics = fontMetrics(request);
    const double scaleX = t.scaleX();
    const double scaleY = t.scaleY();

    // The em height in the drawing's units.
    double em = kDefaultFontPixels * pixel;
    if (font.height < 0)
        em = -font.height * scaleY;
    else if (font.height > 0)
        em = font.height * scaleY / std::max(0.1, metrics.ascent + metrics.descent);
    if (!std::isfinite(em) || em <= 0)
        em = kDefaultFontPixels * pixel;
    em = std::min(em, kLargestFontPixels * pixel);

    // Where a step along the text (logical units; x along the baseline, y up)
    // lands in the drawing: turned by the escapement, through the page; in the
    // compatible mode rightwards and upwards whatever the mapping's signs.
    const double turn = font.escapement / 10.0 * std::numbers::pi / 180.0;
    const double cosE = std::cos(turn);
    const double sinE = std::sin(turn);
    const auto offset = [&](double along, double up) {
        DrawingPoint d = t.applyLinear(cosE * along - sinE * up, -sinE * along - cosE * up);
        if (!record.advancedGraphics) {
            if (t.a < 0)
                d.x = -d.x;
            if (t.d < 0)
                d.y = -d.y;
        }
        return d;
    };
    DrawingPoint u = offset(1, 0);
    const double uLength = length(u);
    u = uLength > 0 ? DrawingPoint{u.x / uLength, u.y / uLength} : DrawingPoint{1, 0};
    const DrawingPoint v{-u.y, u.x}; // the text's "down"

    double widthScale = 1;
    if (font.width != 0 && metrics.averageWidth > 0 && scaleX > 0)
        widthScale = std::clamp(std::abs(font.width) * scaleX / (metrics.averageWidth * em), 0.05, 20.0);

    TextPlacement placed;
    DrawingText& run = placed.run;
    run.size = em;
    run.widthScale = widthScale;
    run.weight = font.weight > 0 ? font.weight : 400;
    run.italic = font.italic;
    run.color = dc.textColor;

    // Each character's logical step along the text, then its place in the drawing.
    const bool given = !record.dx.empty();
    double along = 0;
    double up = 0;
    std::size_t unit = 0;
    std::vector<DrawingPoint> places;
    std::vector<const TextChar*> drawn;
    std::vector<GlyphChoice> glyphs;
    for (const TextChar& c : record.chars) {
        const GlyphChoice glyph = c.code != 0 ? fontGlyph(request, c.code) : GlyphChoice{};
        if (c.code != 0 && c.code != ' ') {
            places.push_back(offset(along, up));
            drawn.push_back(&c);
            glyphs.push_back(glyph);
        }
        double step = dc.textCharExtra;
        double rise = 0;
        if (given) {
            for (std::size_t k = 0; k < c.units && unit + k < record.dx.size(); ++k)
                step += record.dx[unit + k];
            for (std::size_t k = 0; k < c.units && unit + k < record.dy.size(); ++k)
                rise += record.dy[unit + k];
        } else if (scaleX > 0) {
            // The font's advance in whole device pixels, as the old device advanced.
            const double pixels = std::round(glyph.advance * em * widthScale / pixel);
            step += pixels * pixel / scaleX;
        }
        along += step;
        up += rise;
        unit += c.units;
    }
    const DrawingPoint width = offset(along, up);

    // Alignment moves the origin; the characters keep their places from it.
    const std::uint32_t horizontal = dc.textAlign & gdi::kTextHorizontalMask;
    const double back = horizontal == gdi::kTextRight ? -1 : horizontal == gdi::kTextCenter ? -0.5 : 0;
    const std::uint32_t vertical = dc.textAlign & gdi::kTextVerticalMask;
    const double drop = vertical == gdi::kTextTop      ? metrics.ascent * em
                        : vertical == gdi::kTextBottom ? -metrics.descent * em
                                                       : 0;
    const DrawingPoint reference = t.apply(record.reference);
    const DrawingPoint origin{reference.x + back * width.x + drop * v.x, reference.y + back * width.y + drop * v.y};
    run.toDrawing = {u.x, u.y, v.x, v.y, origin.x, origin.y};
    for (std::size_t i = 0; i < places.size(); ++i) {
        const DrawingPoint p = places[i];
        run.glyphs.push_back({p.x * u.x + p.y * u.y, p.x * v.x + p.y * v.y, xmlOfChar(drawn[i]->code), glyphs[i].family});
    }

    const double extent = width.x * u.x + width.y * u.y;
    if (dc.backMode == gdi::kOpaque)
        run.background = DrawingBox{std::min(0.0, extent), -metrics.ascent * em, std::max(0.0, extent),
                                    metrics.descent * em};
    run.backColor = dc.backColor;
    if (font.underline) {
        const double y = metrics.underlinePosition * em;
        run.lines.push_back({std::min(0.0, extent), y, std::max(0.0, extent),
                             y + std::max(pixel, metrics.underlineThickness * em)});
    }
    if (font.strikeOut) {
        const double y = -metrics.strikeoutPosition * em;
        run.lines.push_back({std::min(0.0, extent), y, std::max(0.0, extent),
                             y + std::max(pixel, metrics.strikeoutThickness * em)});
    }

    // The current position moves past a left-aligned run and back before a
    // right-aligned one; a centred one leaves it.
    const double moves = horizontal == gdi::kTextRight ? -1 : horizontal == gdi::kTextCenter ? 0 : 1;
    const DrawingPoint logicalWidth = toLogical(t, width);
    placed.advance = {moves * logicalWidth.x, moves * logicalWidth.y};
    return placed;
}

} // namespace metafile
