// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/TextLayout.h"

#include "engine/metafile/FontFaces.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace metafile {

namespace {

constexpr double kDefaultFontPixels = 12; // a font of height 0
constexpr double kLargestFontPixels = 100000;
constexpr double kHairlineBelowPixels = 24; // outlines of smaller text get a hairline

FontRequest requestOf(const GdiFont& f)
{
    return {f.face, f.weight > 0 ? f.weight : 400, f.italic, f.pitchAndFamily};
}

DrawingPoint toLogical(const Affine& t, DrawingPoint v)
{
    if (!t.invertible())
        return {};
    const double det = t.determinant();
    return {(t.d * v.x - t.c * v.y) / det, (-t.b * v.x + t.a * v.y) / det};
}

// How long one logical unit is along the drawing's direction `dir` (a unit vector).
double unitsAlong(const Affine& t, DrawingPoint dir)
{
    const DrawingPoint logical = toLogical(t, dir);
    const double l = std::hypot(logical.x, logical.y);
    return l > 0 ? 1 / l : t.scaleX();
}

// Where the text's axes lie on the output's pixels, when they lie along them:
// one output pixel along the text's x and y, in text units.
struct GridAxes {
    double alongX = 1;
    double alongY = 1;
};

std::optional<GridAxes> gridAxesOf(const Affine& m, const PixelGrid& grid)
{
    const double scale = std::max(std::abs(m.a) + std::abs(m.b), std::abs(m.c) + std::abs(m.d));
    const double tiny = 1e-9 * scale;
    const bool straight = std::abs(m.b) <= tiny && std::abs(m.c) <= tiny && std::abs(m.a) > tiny && std::abs(m.d) > tiny;
    const bool quarter = std::abs(m.a) <= tiny && std::abs(m.d) <= tiny && std::abs(m.b) > tiny && std::abs(m.c) > tiny;
    if (!straight && !quarter)
        return std::nullopt;
    // The text's x runs along the output's x when straight, along its y when turned.
    const double xLength = std::hypot(m.a, m.b);
    const double yLength = std::hypot(m.c, m.d);
    return GridAxes{(straight ? grid.width : grid.height) / xLength, (straight ? grid.height : grid.width) / yLength};
}

// The text's own space: x along the baseline, y down across it, in `units`
// (the drawing's in the compatible mode, logical ones in the advanced mode),
// and the way from it into the drawing (without the origin).
struct TextSpace {
    Affine toDrawing;
    double alongUnit = 1; // a logical unit of the spacing array along the baseline, in text units
    double acrossUnit = 1; // and across it
    double emPerLogical = 1; // a logical unit of the font's height, in text units
};

// The cosine and sine of an angle in tenths of a degree; exact for quarter
// turns, so that text turned by them stays on the pixel grid.
std::pair<double, double> turnOf(double tenths)
{
    double t = std::fmod(tenths, 3600.0);
    if (t < 0)
        t += 3600;
    if (t == 0)
        return {1, 0};
    if (t == 900)
        return {0, 1};
    if (t == 1800)
        return {-1, 0};
    if (t == 2700)
        return {0, -1};
    const double angle = t / 10.0 * std::numbers::pi / 180.0;
    return {std::cos(angle), std::sin(angle)};
}

TextSpace textSpace(const Affine& t, double escapementTenths, bool advanced)
{
    TextSpace s;
    if (advanced) {
        // The text turns by the escapement in logical space (counter-clockwise as
        // seen with y down) and follows the page wholly: turned, sheared, mirrored.
        const auto [c, n] = turnOf(escapementTenths);
        const Affine turned{c, -n, n, c, 0, 0};
        s.toDrawing = turned.then(Affine{t.a, t.b, t.c, t.d, 0, 0});
        return s;
    }
    // The compatible mode: upright text of device sizes, the escapement
    // counter-clockwise on the device, mirrored with a page that mirrors (a
    // window with one axis turned over), the baseline always rightwards of it.
    const auto [c, n] = turnOf(t.determinant() < 0 ? -escapementTenths : escapementTenths);
    const DrawingPoint u{c, -n};
    const DrawingPoint v{-u.y, u.x};
    s.toDrawing = {u.x, u.y, v.x, v.y, 0, 0};
    s.alongUnit = unitsAlong(t, u);
    s.acrossUnit = unitsAlong(t, v);
    s.emPerLogical = t.scaleY();
    return s;
}

} // namespace

bool isSymbolFont(const GdiFont& font)
{
    return font.charset == gdi::kCharsetSymbol || fontMetrics(requestOf(font)).symbolEncoded;
}

TextPlacement layoutText(const TextRecord& record, const GdiDeviceContext& dc, const PixelGrid& grid)
{
    const double pixel = grid.mean();
    const GdiFont& font = dc.font;
    const Affine& t = dc.toDrawing;
    const FontRequest request = requestOf(font);
    const FontMetrics metrics = fontMetrics(request);
    const TextSpace space = textSpace(t, font.escapement, record.advancedGraphics);
    // One output pixel in text units (for rounding advances and thin lines).
    const double textPixel = record.advancedGraphics ? pixel / std::max(1e-9, t.meanScale()) : pixel;

    // The em height in text units.
    double em = kDefaultFontPixels * textPixel;
    if (font.height < 0)
        em = -font.height * space.emPerLogical;
    else if (font.height > 0)
        em = font.height * space.emPerLogical / std::max(0.1, metrics.ascent + metrics.descent);
    if (!std::isfinite(em) || em <= 0)
        em = kDefaultFontPixels * textPixel;
    em = std::min(em, kLargestFontPixels * textPixel);

    double widthScale = 1;
    if (font.width != 0 && metrics.averageWidth > 0)
        widthScale = std::clamp(std::abs(font.width) * space.alongUnit / (metrics.averageWidth * em), 0.05, 20.0);

    TextPlacement placed;
    DrawingText& run = placed.run;
    run.color = dc.textColor;

    // Each character at its place in text units: along the baseline by the
    // spacing array (or the font's advances), up by its rises.
    struct Placed {
        char32_t code;
        double x, y;
    };
    std::vector<Placed> characters;
    const bool given = !record.dx.empty();
    double along = 0;
    double down = 0;
    std::size_t unit = 0;
    for (const TextChar& c : record.chars) {
        if (c.code != 0 && c.code != ' ')
            characters.push_back({c.code, along, down});
        double step = dc.textCharExtra * space.alongUnit;
        if (given) {
            for (std::size_t k = 0; k < c.units && unit + k < record.dx.size(); ++k)
                step += record.dx[unit + k] * space.alongUnit;
            for (std::size_t k = 0; k < c.units && unit + k < record.dy.size(); ++k)
                down -= record.dy[unit + k] * space.acrossUnit;
        } else if (c.code != 0) {
            // The font's advance in whole device pixels, as the old device advanced.
            const double advance = fontAdvance(request, c.code) * em * widthScale;
            step += std::round(advance / textPixel) * textPixel;
        }
        along += step;
        unit += c.units;
    }

    // Alignment moves the origin; the characters keep their places from it.
    const std::uint32_t horizontal = dc.textAlign & gdi::kTextHorizontalMask;
    const double back = horizontal == gdi::kTextRight ? -1 : horizontal == gdi::kTextCenter ? -0.5 : 0;
    const std::uint32_t vertical = dc.textAlign & gdi::kTextVerticalMask;
    const double drop = vertical == gdi::kTextTop      ? metrics.ascent * em
                        : vertical == gdi::kTextBottom ? -metrics.descent * em
                                                       : 0;
    const DrawingPoint shift = space.toDrawing.applyLinear(back * along, back * down + drop);
    const DrawingPoint reference = t.apply(record.reference);
    run.toDrawing = space.toDrawing;
    run.toDrawing.e = reference.x + shift.x;
    run.toDrawing.f = reference.y + shift.y;

    // Text whose axes lie along the output's pixels (upright, or turned by a
    // quarter) is drawn as the old device drew it: characters hinted at a
    // whole pixel size and rendered into whole pixels, each on a whole pixel.
    // Other text is drawn as outlines, small ones with a hairline around them
    // so that no stem thinner than a pixel vanishes.
    const Affine& m = run.toDrawing;
    const std::optional<GridAxes> axes = gridAxesOf(m, grid);
    const double pixelsPerEm = axes ? em / axes->alongY : em / textPixel;
    for (const Placed& c : characters) {
        std::optional<DrawingPath> outline = glyphOutline(request, c.code, pixelsPerEm, widthScale, axes.has_value());
        if (!outline)
            continue;
        double x = c.x;
        double y = c.y;
        double across = textPixel;
        double high = textPixel;
        if (axes) {
            const DrawingPoint at = m.apply(x, y);
            const DrawingPoint snapped = toLogical(m, {grid.snapX(at.x) - m.e, grid.snapY(at.y) - m.f});
            x = snapped.x;
            y = snapped.y;
            across = axes->alongX;
            high = axes->alongY;
        }
        outline->transform({across, 0, 0, high, x, y});
        run.glyphs.append(*outline);
    }
    if (!axes && pixelsPerEm < kHairlineBelowPixels)
        run.hairline = textPixel / 2;

    const double from = std::min(0.0, along);
    const double to = std::max(0.0, along);
    if (dc.backMode == gdi::kOpaque)
        run.background = DrawingBox{from, -metrics.ascent * em, to, metrics.descent * em};
    run.backColor = dc.backColor;
    if (font.underline) {
        const double y = metrics.underlinePosition * em;
        run.lines.push_back({from, y, to, y + std::max(textPixel, metrics.underlineThickness * em)});
    }
    if (font.strikeOut) {
        const double y = -metrics.strikeoutPosition * em;
        run.lines.push_back({from, y, to, y + std::max(textPixel, metrics.strikeoutThickness * em)});
    }

    // The current position moves past a left-aligned run and back before a
    // right-aligned one; a centred one leaves it.
    const double moves = horizontal == gdi::kTextRight ? -1 : horizontal == gdi::kTextCenter ? 0 : 1;
    const DrawingPoint end = toLogical(t, space.toDrawing.applyLinear(along, down));
    placed.advance = {moves * end.x, moves * end.y};
    return placed;
}

} // namespace metafile
