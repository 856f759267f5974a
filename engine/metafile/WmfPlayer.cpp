// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/WmfPlayer.h"

#include "engine/metafile/DibFile.h"
#include "engine/metafile/GdiBitmaps.h"
#include "engine/metafile/GdiTextOut.h"
#include "engine/metafile/LittleEndian.h"
#include "engine/metafile/SvgRoot.h"
#include "engine/metafile/WmfConstants.h"

#include <algorithm>
#include <cmath>

namespace metafile {

namespace {

// This is the sixth word of the standard header, 10 bytes from its start. It holds the number of
// object slots the writer used, and the constructor sizes the table from it.
constexpr std::size_t kObjectCountWord = 5; // in the standard header
// Object indexes in records are 16-bit, so the table is never grown beyond this size. An object
// created once the table is full and has no free slot is not stored.
constexpr std::size_t kMaxObjects = 65535;

graphics::TColor colorOf(std::uint32_t colorRef)
{
    // Only the low three bytes, the colour channels, are kept and the high byte is masked off. For
    // example, 0x02FF0000 becomes 0x00FF0000.
    return colorRef & 0x00FFFFFF;
}

// The output's pixels in the box's units.
PixelGrid gridOf(int width, int height, double boxWidth, double boxHeight)
{
    PixelGrid g;
    // Units of the box per output pixel: a box 1000 wide shown 200 pixels wide gives 5. A zero
    // width on either side gives 1.
    g.width = width > 0 && boxWidth > 0 ? boxWidth / width : 1;
    // A missing height falls back to the width's value, which keeps the pixels square.
    g.height = height > 0 && boxHeight > 0 ? boxHeight / height : g.width;
    return g;
}

} // namespace

// The box's size is the header's right minus left and bottom minus top. The view box starts at 0,
// so the box's left and top edges land at the drawing's origin.
WmfPlayer::WmfPlayer(const Metafile& wmf, const WmfHeader& header, int width, int height)
    : wmf_(wmf), header_(header), boxWidth_(double(header.right) - header.left),
      boxHeight_(double(header.bottom) - header.top),
      document_(svgRootTag(width, height, ViewBox{0, 0, boxWidth_, boxHeight_})),
      grid_(gridOf(width, height, boxWidth_, boxHeight_)), pixel_(grid_.mean()), painter_(document_, dc_, grid_),
      shapes_(dc_, painter_)
{
    // Until the records set a window, the window is the box itself. Logical coordinates then map
    // one to one, with header.left and header.top at 0.
    dc_.windowOrigin = {double(header.left), double(header.top)};
    // A zero extent becomes 1 so that updateTransform never divides by zero.
    dc_.windowExtent = {boxWidth_ != 0 ? boxWidth_ : 1, boxHeight_ != 0 ? boxHeight_ : 1};
    updateTransform();
    const auto& b = wmf.bytes();
    // firstRecord minus the standard header's size is where the standard header starts: 0, or 22
    // after a placeable header. For a placeable file that gives 40 - 18 + 10 = 32.
    const std::size_t countAt = header.firstRecord - kStandardHeaderSize + 2 * kObjectCountWord;
    // A file too short to hold the count starts with an empty table, which addObject then grows.
    objects_.resize(countAt + 2 <= b.size() ? readU16(b, countAt) : 0);
}

std::string WmfPlayer::play()
{
    const auto& bytes = wmf_.bytes();
    std::size_t at = header_.firstRecord;
    // Once the document reports itself full, the remaining records are not played.
    while (at + 6 <= bytes.size() && !document_.full()) {
        const std::uint32_t sizeWords = readU32(bytes, at);
        const std::uint16_t function = readU16(bytes, at + 4);
        // The size is compared in words against the bytes left, halved, so that no multiplication
        // can overflow.
        if (function == wmf::kEof || sizeWords < 3 || sizeWords > (bytes.size() - at) / 2)
            break; // the end, or a record that claims more than is left
        // The parameters exclude the 6-byte record head. Because sizeWords is at least 3, their
        // length is never negative.
        const std::span<const std::uint8_t> params(bytes.data() + at + 6, std::size_t(sizeWords) * 2 - 6);
        try {
            playRecord(WmfRecord(function, params));
        } catch (const ShortRecord&) {
            // A record too short for its kind draws nothing; playing goes on. One
            // that creates an object still takes its slot, so that the objects
            // after it keep the numbers the writer gave them.
            if (wmf::createsObject(function))
                addObject(GdiOtherObject{});
        }
        // Each step moves at least 6 bytes, so the loop always ends.
        at += std::size_t(sizeWords) * 2;
    }
    return document_.finish();
}

// The window maps onto the picture's box: the placeable header's, or the one the
// records set up in a file without it.
void WmfPlayer::updateTransform()
{
    // For a box 1000 wide with window origin 100 and extent 500, sx is 2 and logical x 350 lands
    // at (350 - 100) * 2 = 500. A negative extent mirrors the axis.
    const double sx = boxWidth_ / dc_.windowExtent.x;
    const double sy = boxHeight_ / dc_.windowExtent.y;
    dc_.toDrawing = {sx, 0, 0, sy, -dc_.windowOrigin.x * sx, -dc_.windowOrigin.y * sy};
}

void WmfPlayer::playRecord(const WmfRecord& r)
{
    // Each group returns true when it handled the function, and the groups are tried in this
    // order. Anything left over, including unknown functions, ends in playDrawing's default and
    // draws nothing.
    if (!playState(r) && !playObject(r) && !playClip(r))
        playDrawing(r);
}

bool WmfPlayer::playState(const WmfRecord& r)
{
    switch (r.function()) {
    case wmf::kSaveDc:
        // The whole context is copied, including clip, transform and selected objects, so a
        // restore brings all of them back.
        saved_.push_back(dc_);
        return true;
    case wmf::kRestoreDc:
        // The record's signed count is passed through unchanged; restoreSavedState decides which
        // saved state it means.
        restoreSavedState(saved_, dc_, r.i16(0));
        return true;
    case wmf::kSetBkMode:
        dc_.backMode = r.u16(0);
        return true;
    case wmf::kSetPolyFillMode:
        dc_.polyFillMode = r.u16(0);
        return true;
    case wmf::kSetRop2:
        dc_.mixMode = r.u16(0);
        return true;
    case wmf::kSetTextAlign:
        dc_.textAlign = r.u16(0);
        return true;
    case wmf::kSetTextCharExtra:
        dc_.textCharExtra = r.i16(0);
        return true;
    case wmf::kSetBkColor:
        dc_.backColor = colorOf(r.u32(0));
        return true;
    case wmf::kSetTextColor:
        dc_.textColor = colorOf(r.u32(0));
        return true;
    case wmf::kSetMapMode:
        dc_.mapMode = r.u16(0);
        return true;
    case wmf::kSetWindowOrg:
        // Records store coordinate pairs y first, so word 1 is x and word 0 is y. The same holds
        // for MoveTo, LineTo and the rectangle records.
        dc_.windowOrigin = {double(r.i16(1)), double(r.i16(0))};
        updateTransform();
        return true;
    case wmf::kSetWindowExt:
        setWindowExtent(r.i16(1), r.i16(0));
        return true;
    case wmf::kOffsetWindowOrg:
        dc_.windowOrigin = {dc_.windowOrigin.x + r.i16(1), dc_.windowOrigin.y + r.i16(0)};
        updateTransform();
        return true;
    case wmf::kScaleWindowExt:
        // The words are y denominator (0), y numerator (1), x denominator (2) and x numerator (3).
        // An extent of 1000 scaled by 1/2 becomes 500. A zero denominator leaves the extent as it
        // was.
        if (r.i16(0) != 0 && r.i16(2) != 0)
            setWindowExtent(dc_.windowExtent.x * r.i16(3) / r.i16(2), dc_.windowExtent.y * r.i16(1) / r.i16(0));
        return true;
    case wmf::kMoveTo:
        dc_.position = {double(r.i16(1)), double(r.i16(0))};
        return true;
    default:
        return false;
    }
}

bool WmfPlayer::playObject(const WmfRecord& r)
{
    switch (r.function()) {
    case wmf::kCreatePenIndirect:
        // The words are style (0), width (1) and the second width word (2, unused), then the
        // colour in words 3–4. The sign of the width is dropped.
        addObject(GdiPen{r.u16(0), double(std::abs(r.i16(1))), colorOf(r.u32(3)), {}});
        return true;
    case wmf::kCreateBrushIndirect:
        // The words are style (0), the colour in words 1–2, and hatch (3).
        addObject(GdiBrush{r.u16(0), colorOf(r.u32(1)), r.u16(3), nullptr});
        return true;
    case wmf::kDibCreatePatternBrush: {
        // Word 0 is the brush style and word 1 is skipped; the packed bitmap starts at word 2. The
        // pattern is treated as monochrome only for a monochrome bitmap under the pattern style.
        std::optional<DibPicture> picture = packedDibPicture(r.rest(2));
        std::shared_ptr<GdiPattern> pattern;
        if (picture) {
            pattern = std::make_shared<GdiPattern>();
            pattern->monochrome = picture->monochrome && r.u16(0) == gdi::kBrushPattern;
            pattern->picture = std::move(*picture);
        }
        // An unreadable bitmap still adds a brush, with no pattern, so the slot numbering is kept.
        addObject(GdiBrush{gdi::kBrushDibPatternPt, graphics::clBlack, 0, pattern});
        return true;
    }
    case wmf::kCreateFontIndirect:
        addObject(readFont(r));
        return true;
    case wmf::kCreateRegion:
        addObject(readRegion(r));
        return true;
    case wmf::kCreatePalette:
    case wmf::kCreatePatternBrush:
        addObject(GdiOtherObject{});
        return true;
    case wmf::kSelectObject:
        selectObject(r.u16(0));
        return true;
    case wmf::kDeleteObject:
        // Deleting empties the slot in place; addObject reuses the lowest empty slot. An index
        // past the table is ignored.
        if (r.u16(0) < objects_.size())
            objects_[r.u16(0)].reset();
        return true;
    default:
        return false;
    }
}

bool WmfPlayer::playClip(const WmfRecord& r)
{
    switch (r.function()) {
    case wmf::kIntersectClipRect: {
        // The words are bottom, right, top and left, so a is the logical left-top corner and b the
        // right-bottom corner, both mapped into the drawing.
        const DrawingPoint a = dc_.toDrawing.apply(r.i16(3), r.i16(2));
        const DrawingPoint b = dc_.toDrawing.apply(r.i16(1), r.i16(0));
        dc_.clip.intersectBox({a.x, a.y, b.x, b.y});
        return true;
    }
    case wmf::kExcludeClipRect: {
        const DrawingPoint a = dc_.toDrawing.apply(r.i16(3), r.i16(2));
        const DrawingPoint b = dc_.toDrawing.apply(r.i16(1), r.i16(0));
        // everything() stands for the unclipped area that the excluded box is cut out of.
        dc_.clip.excludeBox({a.x, a.y, b.x, b.y}, everything());
        return true;
    }
    case wmf::kOffsetClipRgn: {
        // The offset is a distance, so only the window's scale applies to it and not its origin.
        const DrawingPoint d = dc_.toDrawing.applyLinear(r.i16(1), r.i16(0));
        dc_.clip.offset(d.x, d.y);
        return true;
    }
    case wmf::kSelectClipRegion: {
        // No region (or not one) resets the clipping area.
        const GdiObject* o = object(r.u16(0));
        const auto* region = o != nullptr ? std::get_if<GdiRegion>(o) : nullptr;
        if (region == nullptr)
            dc_.clip.reset();
        else
            dc_.clip.combineBoxes(gdi::kRegionCopy, regionBoxes(*region), everything());
        return true;
    }
    default:
        return false;
    }
}

void WmfPlayer::playDrawing(const WmfRecord& r)
{
    switch (r.function()) {
    case wmf::kLineTo: {
        DrawingPath line;
        // The line runs from the current position, which is kept in logical units. Both ends go
        // through linePoint to sit on pixel centres like other strokes.
        line.moveTo(shapes_.linePoint(dc_.position.x, dc_.position.y));
        line.lineTo(shapes_.linePoint(r.i16(1), r.i16(0)));
        painter_.stroke(line);
        // The end of the line becomes the current position for the next LineTo.
        dc_.position = {double(r.i16(1)), double(r.i16(0))};
        break;
    }
    case wmf::kRectangle:
        painter_.fillAndStroke(shapes_.rectangle(r.i16(3), r.i16(2), r.i16(1), r.i16(0)));
        break;
    case wmf::kRoundRect:
        painter_.fillAndStroke(shapes_.roundRect(r.i16(5), r.i16(4), r.i16(3), r.i16(2), r.i16(1), r.i16(0)));
        break;
    case wmf::kEllipse:
        painter_.fillAndStroke(shapes_.ellipse(r.i16(3), r.i16(2), r.i16(1), r.i16(0)));
        break;
    case wmf::kPolygon:
    case wmf::kPolyline:
        poly(r, r.function() == wmf::kPolygon);
        break;
    case wmf::kPolyPolygon:
        polyPolygon(r);
        break;
    case wmf::kArc:
    case wmf::kPie:
    case wmf::kChord:
        arc(r);
        break;
    case wmf::kSetPixel: {
        // The words are the colour (0–1), then y (2) and x (3).
        const DrawingPoint p = dc_.toDrawing.apply(r.i16(3), r.i16(2));
        DrawingPath dot;
        // The dot is one output pixel, whatever the window's scale.
        dot.box({p.x, p.y, p.x + grid_.width, p.y + grid_.height});
        painter_.fillWith(dot, colorOf(r.u32(0)));
        break;
    }
    case wmf::kPatBlt:
        // The words are the raster operation (0–1), height (2), width (3), y (4) and x (5).
        patBlt(r.u32(0), r.i16(5), r.i16(4), r.i16(3), r.i16(2));
        break;
    case wmf::kFillRegion:
    case wmf::kPaintRegion:
    case wmf::kFrameRegion:
    case wmf::kInvertRegion:
        fillRegion(r);
        break;
    case wmf::kTextOut:
        textOut(r);
        break;
    case wmf::kExtTextOut:
        extTextOut(r);
        break;
    case wmf::kDibBitBlt:
    case wmf::kDibStretchBlt:
    case wmf::kStretchDib:
    case wmf::kSetDibToDev:
        bitmap(r);
        break;
    default:
        break; // records without a picture of their own (palettes, escapes)
    }
}

void WmfPlayer::setWindowExtent(double width, double height)
{
    // A zero component keeps its previous value, which keeps the transform finite.
    dc_.windowExtent = {width != 0 ? width : dc_.windowExtent.x, height != 0 ? height : dc_.windowExtent.y};
    updateTransform();
}

GdiFont WmfPlayer::readFont(const WmfRecord& r) const
{
    GdiFont f;
    // The words are height, width, escapement, orientation (word 3, not read) and weight.
    f.height = r.i16(0);
    f.width = r.i16(1);
    f.escapement = r.i16(2);
    f.weight = r.i16(4);
    // Bytes 10 to 17 are italic, underline, strike-out, character set, three bytes not read here,
    // and pitch and family.
    const auto flags = r.bytes(5, 8);
    f.italic = flags[0] != 0;
    f.underline = flags[1] != 0;
    f.strikeOut = flags[2] != 0;
    f.charset = flags[3];
    f.pitchAndFamily = flags[7];
    const auto face = r.rest(9);
    // The face name starts at word 9 and ends at its first zero byte, or after 32 bytes when none
    // comes first.
    const auto end = std::find(face.begin(), face.begin() + std::min<std::ptrdiff_t>(32, face.size()), 0);
    // Face names are in the system's code page; a Japanese system's is Shift-JIS.
    const std::uint8_t nameCharset = f.charset == gdi::kCharsetAnsi || f.charset == gdi::kCharsetDefault ||
                                             f.charset == gdi::kCharsetSymbol
                                         ? gdi::kCharsetShiftJis
                                         : f.charset;
    f.face = textToXml(face.first(static_cast<std::size_t>(end - face.begin())), nameCharset);
    return f;
}

// Scans of boxes: each scan a band from its top to its bottom with pairs of
// left and right edges.
GdiRegion WmfPlayer::readRegion(const WmfRecord& r) const
{
    GdiRegion region;
    // A body of exactly four words cannot hold scans, so it is taken as a single rectangle.
    if (r.words() == 4) {
        // Some writers give a region as a bare rectangle, in the order of the
        // rectangle records (bottom, right, top, left).
        region.boxes = {double(r.i16(3)), double(r.i16(2)), double(r.i16(1)), double(r.i16(0))};
        return region;
    }
    // The object count is four bytes as the format describes it; some writers
    // give two, and their region size (in bytes) then stands where the count
    // would end. The size tells the layouts apart.
    const bool shortCount = r.u16(3) == 2 * r.words();
    const std::size_t scanCountWord = shortCount ? 4 : 5;
    const std::size_t boundsWord = scanCountWord + 2;
    // The bounds take four words after the scan count, and the first scan starts right after them.
    const std::size_t scans = r.u16(scanCountWord);
    std::size_t word = boundsWord + 4;
    // The guard stops at the record's end even when the scan count claims more scans.
    for (std::size_t s = 0; s < scans && word + 3 <= r.words(); ++s) {
        const std::size_t edges = r.u16(word);
        const double top = r.i16(word + 1);
        const double bottom = r.i16(word + 2);
        // Edges pair up as left and right. An odd last edge and edges past the record are skipped.
        for (std::size_t e = 0; e + 1 < edges && word + 4 + e < r.words(); e += 2) {
            const double left = r.i16(word + 3 + e);
            const double right = r.i16(word + 4 + e);
            region.boxes.insert(region.boxes.end(), {left, top, right, bottom});
        }
        // A scan with 2 edges takes 6 words: count, top, bottom, two edges and the count again.
        word += 3 + edges + 1; // the edge count is repeated after the edges
    }
    if (region.boxes.empty()) // no scans: the bounding box
        region.boxes = {double(r.i16(boundsWord)), double(r.i16(boundsWord + 1)), double(r.i16(boundsWord + 2)),
                        double(r.i16(boundsWord + 3))};
    return region;
}

void WmfPlayer::addObject(GdiObject object)
{
    // The lowest empty slot is filled first, matching how a writer numbers objects after
    // deletions.
    for (auto& slot : objects_) {
        if (!slot) {
            slot = std::move(object);
            return;
        }
    }
    if (objects_.size() < kMaxObjects)
        objects_.push_back(std::move(object));
}

const GdiObject* WmfPlayer::object(std::uint16_t index) const
{
    // The result is null for an index past the table and for a deleted slot.
    return index < objects_.size() && objects_[index] ? &*objects_[index] : nullptr;
}

void WmfPlayer::selectObject(std::uint16_t index)
{
    const GdiObject* o = object(index);
    if (o == nullptr)
        return;
    if (const auto* pen = std::get_if<GdiPen>(o))
        dc_.pen = *pen;
    else if (const auto* brush = std::get_if<GdiBrush>(o))
        dc_.brush = *brush;
    else if (const auto* font = std::get_if<GdiFont>(o))
        dc_.font = *font;
    else if (const auto* region = std::get_if<GdiRegion>(o))
        dc_.clip.combineBoxes(gdi::kRegionCopy, regionBoxes(*region), everything());
}

DrawingBox WmfPlayer::everything() const
{
    // Wide of the picture on every side, so that nothing drawn falls outside.
    return {-boxWidth_, -boxHeight_, 2 * boxWidth_, 2 * boxHeight_};
}

// The page of a Windows metafile keeps its axes: a region stays boxes.
std::vector<DrawingBox> WmfPlayer::regionBoxes(const GdiRegion& region) const
{
    std::vector<DrawingBox> boxes;
    // Boxes come in groups of four numbers, and an incomplete trailing group is ignored. min and
    // max put each corner back in order when a mirrored window maps a box backwards.
    for (std::size_t i = 0; i + 3 < region.boxes.size(); i += 4) {
        const DrawingPoint a = dc_.toDrawing.apply(region.boxes[i], region.boxes[i + 1]);
        const DrawingPoint b = dc_.toDrawing.apply(region.boxes[i + 2], region.boxes[i + 3]);
        boxes.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
    }
    return boxes;
}

DrawingPath WmfPlayer::regionOutline(const GdiRegion& region) const
{
    DrawingPath outline;
    for (const DrawingBox& b : regionBoxes(region))
        outline.box(b);
    return outline;
}

std::vector<DrawingPoint> WmfPlayer::points(const WmfRecord& r, std::size_t firstWord, std::size_t count) const
{
    std::vector<DrawingPoint> list;
    for (std::size_t i = 0; i < count; ++i)
        list.push_back(shapes_.linePoint(r.i16(firstWord + 2 * i), r.i16(firstWord + 2 * i + 1)));
    return list;
}

void WmfPlayer::poly(const WmfRecord& r, bool closed)
{
    DrawingPath path;
    // Word 0 is the point count, and the points follow from word 1.
    path.polygon(points(r, 1, r.u16(0)), closed);
    if (closed)
        painter_.fillAndStroke(path);
    else
        painter_.stroke(path);
}

void WmfPlayer::polyPolygon(const WmfRecord& r)
{
    const std::size_t polygons = r.u16(0);
    // Points start after the count and the per-polygon counts. With polygons of 3 and 4 points,
    // the first starts at word 3 and the second at word 9.
    std::size_t word = 1 + polygons;
    DrawingPath path;
    for (std::size_t p = 0; p < polygons; ++p) {
        const std::size_t count = r.u16(1 + p);
        path.polygon(points(r, word, count), true);
        word += 2 * count;
    }
    painter_.fillAndStroke(path);
}

void WmfPlayer::arc(const WmfRecord& r)
{
    const ArcKind kind = r.function() == wmf::kArc   ? ArcKind::Arc
                         : r.function() == wmf::kPie ? ArcKind::Pie
                                                     : ArcKind::Chord;
    // The words run end y, end x, start y, start x, bottom, right, top, left, so they are passed
    // in reverse.
    const DrawingPath path =
        shapes_.arc(kind, r.i16(7), r.i16(6), r.i16(5), r.i16(4), r.i16(3), r.i16(2), r.i16(1), r.i16(0));
    if (kind == ArcKind::Arc)
        painter_.stroke(path);
    else
        painter_.fillAndStroke(path);
}

void WmfPlayer::fillRegion(const WmfRecord& r)
{
    const GdiObject* o = object(r.u16(0));
    const auto* region = o != nullptr ? std::get_if<GdiRegion>(o) : nullptr;
    if (region == nullptr)
        return;
    const DrawingPath outline = regionOutline(*region);
    if (r.function() == wmf::kInvertRegion) {
        // Inverting takes no brush, and so no brush index.
        painter_.rasterFill(outline, gdi::kRopDstInvert);
        return;
    }
    // The brush named by the record fills a copy of the context, so dc_'s selected brush is left
    // as it was. A brush index that is empty or holds no brush draws nothing.
    GdiDeviceContext filling = dc_;
    if (r.function() != wmf::kPaintRegion) {
        const GdiObject* b = object(r.u16(1));
        const auto* brush = b != nullptr ? std::get_if<GdiBrush>(b) : nullptr;
        if (brush == nullptr)
            return;
        filling.brush = *brush;
    }
    GdiSvgPainter painter(document_, filling, grid_);
    if (r.function() != wmf::kFrameRegion) {
        painter.fill(outline);
        return;
    }
    // A frame: the brush along the region's edges, as wide and high as asked.
    filling.pen = GdiPen{gdi::kPenSolid | gdi::kPenGeometric, std::abs(double(r.i16(3))), filling.brush.color, {}};
    painter.stroke(outline);
}

void WmfPlayer::patBlt(std::uint32_t rop, double left, double top, double width, double height)
{
    painter_.rasterFill(shapes_.rectangle(left, top, left + width, top + height, false), rop);
}

void WmfPlayer::textOut(const WmfRecord& r)
{
    const std::size_t count = r.u16(0);
    // The string is padded to whole words, so with 5 bytes it takes 3 words, y is word 4 and x is
    // word 5.
    const std::size_t words = (count + 1) / 2;
    TextOut text;
    text.record.reference = {double(r.i16(2 + words)), double(r.i16(1 + words))};
    text.record.chars = decodeBytes(r.bytes(1, count), dc_.font.charset, isSymbolFont(dc_.font));
    drawTextOut(std::move(text), dc_, painter_);
}

void WmfPlayer::extTextOut(const WmfRecord& r)
{
    TextOut text;
    // The words are y, x, byte count and options. A rectangle of four words follows only for the
    // opaque or clipped options.
    text.record.reference = {double(r.i16(1)), double(r.i16(0))};
    const std::size_t count = r.u16(2);
    text.options = r.u16(3);
    std::size_t word = 4;
    if (text.options & (gdi::kTextOutOpaque | gdi::kTextOutClipped)) {
        text.rect = std::array<double, 4>{double(r.i16(4)), double(r.i16(5)), double(r.i16(6)), double(r.i16(7))};
        word += 4;
    }
    text.record.chars = decodeBytes(r.bytes(word, count), dc_.font.charset, isSymbolFont(dc_.font));
    // The string is padded to a whole word before the spacing array.
    word += (count + 1) / 2;
    // The spacing array: an advance per byte, or with ETO_PDY an advance and a
    // rise per byte.
    const bool pairs = text.options & gdi::kTextOutPdy;
    // The spacing is used only when every entry is present. Otherwise dx stays empty and the
    // font's own advances apply.
    if (r.words() >= word + (pairs ? 2 : 1) * count) {
        for (std::size_t i = 0; i < count; ++i) {
            text.record.dx.push_back(r.i16(word + (pairs ? 2 * i : i)));
            if (pairs)
                text.record.dy.push_back(r.i16(word + 2 * i + 1));
        }
    }
    drawTextOut(std::move(text), dc_, painter_);
}

void WmfPlayer::bitmap(const WmfRecord& r)
{
    // Without a bitmap the record's size is its fixed part plus 3 words (the
    // function's high byte counts the parameters); such a record is a fill.
    const std::size_t fixedWords = r.function() >> 8;
    // A record of exactly its fixed words carries no bitmap.
    const bool hasBitmap = r.words() > fixedWords;
    // Word of the destination's height, of the source's box, of the bitmap.
    std::size_t dest = 0;
    std::size_t source = 0;
    std::size_t dib = 0;
    bool stretched = true;
    bool fromBottom = false; // the source box counts rows from the bitmap's bottom
    std::uint32_t rop = gdi::kRopSrcCopy;
    switch (r.function()) {
    case wmf::kDibBitBlt:
        // Without a bitmap, a reserved word sits before the destination, which moves the
        // destination one word further on.
        dest = hasBitmap ? 4 : 5;
        source = 2;
        dib = 8;
        stretched = false;
        rop = r.u32(0);
        break;
    case wmf::kDibStretchBlt:
        dest = hasBitmap ? 6 : 7;
        source = 2;
        dib = 10;
        rop = r.u32(0);
        break;
    case wmf::kStretchDib:
        dest = 7;
        source = 3;
        dib = 11;
        fromBottom = true;
        rop = r.u32(0);
        break;
    default: // SetDIBitsToDevice
        dest = 5;
        source = 3;
        dib = 9;
        stretched = false;
        fromBottom = true;
        break;
    }
    const double h = r.i16(dest);
    const double w = r.i16(dest + 1);
    const double top = r.i16(dest + 2);
    const double left = r.i16(dest + 3);
    // Only the two blt records become fills when they have no bitmap.
    if (!hasBitmap && r.function() != wmf::kStretchDib && r.function() != wmf::kSetDibToDev) {
        patBlt(rop, left, top, w, h);
        return;
    }
    // The source box: height, width, y, x in the stretched records; y, x (and
    // the destination's size) in the others.
    BitmapSource from;
    from.stretched = stretched;
    from.fromBottom = fromBottom;
    // In the records that are not stretched, the source takes the destination's size.
    from.height = stretched ? r.i16(source) : h;
    from.width = stretched ? r.i16(source + 1) : w;
    from.y = r.i16(stretched ? source + 2 : source);
    from.x = r.i16(stretched ? source + 3 : source + 1);
    const DrawingPoint origin = dc_.toDrawing.apply(left, top);
    const DrawingPoint across = dc_.toDrawing.applyLinear(w, 0);
    const DrawingPoint downward = dc_.toDrawing.applyLinear(0, h);
    // The destination maps the unit square onto the destination's corners in the drawing. This
    // covers a window that mirrors either axis.
    const Affine destination{across.x, across.y, downward.x, downward.y, origin.x, origin.y};
    if (const auto image = placeBitmap(packedDibPicture(r.rest(dib)), from, destination, rop))
        painter_.image(*image);
}


} // namespace metafile
