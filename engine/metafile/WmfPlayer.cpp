// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/WmfPlayer.h"

#include "engine/metafile/DibFile.h"
#include "engine/metafile/LittleEndian.h"
#include "engine/metafile/SvgRoot.h"
#include "engine/metafile/WmfConstants.h"
#include "engine/metafile/WmfText.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

namespace metafile {

namespace {

constexpr double kDefaultFontPixels = 12;
constexpr std::size_t kObjectCountOffset = kPlaceableHeaderSize + 10; // in the standard header
constexpr std::uint8_t kShiftJis = wmf::kCharsetShiftJis;

graphics::TColor colorOf(std::uint32_t colorRef)
{
    return colorRef & 0x00FFFFFF;
}

} // namespace

WmfPlayer::WmfPlayer(const Metafile& wmf, const WmfHeader& header)
    : wmf_(wmf), header_(header), boxWidth_(double(header.right) - header.left),
      boxHeight_(double(header.bottom) - header.top),
      document_(svgRootTag(wmf.width(), wmf.height(), ViewBox{0, 0, boxWidth_, boxHeight_}))
{
    const double pixelX = wmf.width() > 0 ? boxWidth_ / wmf.width() : 1;
    const double pixelY = wmf.height() > 0 ? boxHeight_ / wmf.height() : 1;
    dc_.windowX = header.left;
    dc_.windowY = header.top;
    dc_.windowWidth = boxWidth_ != 0 ? boxWidth_ : 1;
    dc_.windowHeight = boxHeight_ != 0 ? boxHeight_ : 1;
    map_.emplace(dc_, boxWidth_, boxHeight_, pixelX, pixelY);
    painter_.emplace(document_, dc_, *map_);
    const auto& b = wmf.bytes();
    objects_.resize(kObjectCountOffset + 2 <= b.size() ? readU16(b, kObjectCountOffset) : 0);
}

std::string WmfPlayer::play()
{
    const auto& bytes = wmf_.bytes();
    std::size_t at = header_.firstRecord;
    while (at + 6 <= bytes.size()) {
        const std::uint32_t sizeWords = readU32(bytes, at);
        const std::uint16_t function = readU16(bytes, at + 4);
        if (function == wmf::kEof || sizeWords < 3 || sizeWords > (bytes.size() - at) / 2)
            break; // the end, or a record that claims more than is left
        const std::span<const std::uint8_t> params(bytes.data() + at + 6, std::size_t(sizeWords) * 2 - 6);
        try {
            playRecord(WmfRecord(function, params));
        } catch (const ShortRecord&) {
            // A record too short for its kind draws nothing; playing goes on.
        }
        at += std::size_t(sizeWords) * 2;
    }
    return document_.finish();
}

void WmfPlayer::playRecord(const WmfRecord& r)
{
    const WmfMapping& map = *map_;
    WmfSvgPainter& painter = *painter_;
    switch (r.function()) {
    case wmf::kSaveDc:
        saved_.push_back(dc_);
        break;
    case wmf::kRestoreDc:
        restoreDc(r.i16(0));
        break;
    case wmf::kSetBkMode:
        dc_.backMode = r.u16(0);
        break;
    case wmf::kSetPolyFillMode:
        dc_.polyFillMode = r.u16(0);
        break;
    case wmf::kSetTextAlign:
        dc_.textAlign = r.u16(0);
        break;
    case wmf::kSetBkColor:
        dc_.backColor = colorOf(r.u32(0));
        break;
    case wmf::kSetTextColor:
        dc_.textColor = colorOf(r.u32(0));
        break;
    case wmf::kSetWindowOrg:
        dc_.windowY = r.i16(0);
        dc_.windowX = r.i16(1);
        break;
    case wmf::kSetWindowExt:
        setWindowExtent(r.i16(1), r.i16(0));
        break;
    case wmf::kOffsetWindowOrg:
        dc_.windowY += r.i16(0);
        dc_.windowX += r.i16(1);
        break;
    case wmf::kScaleWindowExt:
        if (r.i16(0) != 0 && r.i16(2) != 0)
            setWindowExtent(dc_.windowWidth * r.i16(3) / r.i16(2), dc_.windowHeight * r.i16(1) / r.i16(0));
        break;
    case wmf::kCreatePenIndirect:
        addObject(WmfPen{r.u16(0), double(std::abs(r.i16(1))), colorOf(r.u32(3))});
        break;
    case wmf::kCreateBrushIndirect:
        addObject(WmfBrush{r.u16(0), colorOf(r.u32(1)), r.u16(3)});
        break;
    case wmf::kCreateFontIndirect:
        addObject(readFont(r));
        break;
    case wmf::kCreatePalette:
    case wmf::kCreatePatternBrush:
    case wmf::kDibCreatePatternBrush:
    case wmf::kCreateRegion:
        addObject(WmfOtherObject{});
        break;
    case wmf::kSelectObject:
        selectObject(r.u16(0));
        break;
    case wmf::kDeleteObject:
        if (r.u16(0) < objects_.size())
            objects_[r.u16(0)].reset();
        break;
    case wmf::kMoveTo:
        dc_.positionY = r.i16(0);
        dc_.positionX = r.i16(1);
        break;
    case wmf::kLineTo:
        lineTo(r.i16(1), r.i16(0));
        break;
    case wmf::kRectangle:
        painter.rectangle(shapeBox(r.i16(3), r.i16(2), r.i16(1), r.i16(0)), 0, 0);
        break;
    case wmf::kRoundRect:
        painter.rectangle(shapeBox(r.i16(5), r.i16(4), r.i16(3), r.i16(2)), r.i16(1), r.i16(0));
        break;
    case wmf::kEllipse:
        painter.ellipse(shapeBox(r.i16(3), r.i16(2), r.i16(1), r.i16(0)));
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
    case wmf::kSetPixel:
        painter.fillRect(map.mapX(r.i16(3)), map.mapY(r.i16(2)), std::abs(map.pixelX()), std::abs(map.pixelY()),
                         colorOf(r.u32(0)));
        break;
    case wmf::kPatBlt:
        patBlt(r.u32(0), r.i16(2), r.i16(3), r.i16(4), r.i16(5));
        break;
    case wmf::kTextOut: {
        const std::size_t count = r.u16(0);
        const std::size_t words = (count + 1) / 2;
        text(r.i16(2 + words), r.i16(1 + words), r.bytes(1, count), {});
        break;
    }
    case wmf::kExtTextOut:
        extTextOut(r);
        break;
    case wmf::kDibBitBlt:
    case wmf::kDibStretchBlt:
    case wmf::kStretchDib:
        bitmap(r);
        break;
    default:
        break; // records without a picture of their own
    }
}

void WmfPlayer::setWindowExtent(double width, double height)
{
    dc_.windowWidth = width != 0 ? width : dc_.windowWidth;
    dc_.windowHeight = height != 0 ? height : dc_.windowHeight;
}

void WmfPlayer::restoreDc(int which)
{
    // Negative: so many levels back; positive: that saved level counted from 1.
    std::size_t keep = 0;
    if (which < 0) {
        const std::size_t back = std::size_t(-which);
        if (back > saved_.size())
            return;
        keep = saved_.size() - back;
    } else if (which > 0 && std::size_t(which) <= saved_.size()) {
        keep = std::size_t(which) - 1;
    } else {
        return;
    }
    dc_ = saved_[keep];
    saved_.resize(keep);
}

WmfFont WmfPlayer::readFont(const WmfRecord& r) const
{
    WmfFont f;
    f.height = r.i16(0);
    f.escapement = r.i16(2);
    f.weight = r.i16(4);
    const auto flags = r.bytes(5, 8);
    f.italic = flags[0] != 0;
    f.underline = flags[1] != 0;
    f.strikeOut = flags[2] != 0;
    f.charset = flags[3];
    f.pitchAndFamily = flags[7];
    const auto face = r.rest(9);
    const auto end = std::find(face.begin(), face.begin() + std::min<std::ptrdiff_t>(32, face.size()), 0);
    // Face names are in the system's code page; a Japanese system's is Shift-JIS.
    f.face =
        textToXml(face.first(static_cast<std::size_t>(end - face.begin())), f.charset == 0 ? kShiftJis : f.charset);
    return f;
}

void WmfPlayer::addObject(WmfObject object)
{
    for (auto& slot : objects_) {
        if (!slot) {
            slot = std::move(object);
            return;
        }
    }
    objects_.push_back(std::move(object));
}

void WmfPlayer::selectObject(std::uint16_t index)
{
    if (index >= objects_.size() || !objects_[index])
        return;
    const WmfObject& object = *objects_[index];
    if (const auto* pen = std::get_if<WmfPen>(&object))
        dc_.pen = *pen;
    else if (const auto* brush = std::get_if<WmfBrush>(&object))
        dc_.brush = *brush;
    else if (const auto* font = std::get_if<WmfFont>(&object))
        dc_.font = *font;
}

// A box given by two logical corners, normalised, inset by half the pen so that
// the outline lies inside the box as the old device drew it.
DrawingBox WmfPlayer::shapeBox(double left, double top, double right, double bottom) const
{
    const WmfMapping& map = *map_;
    return painter_->insideOutline({map.mapX(left), map.mapY(top), map.mapX(right), map.mapY(bottom)});
}

std::vector<DrawingPoint> WmfPlayer::points(const WmfRecord& r, std::size_t firstWord, std::size_t count) const
{
    std::vector<DrawingPoint> list;
    for (std::size_t i = 0; i < count; ++i)
        list.emplace_back(map_->lineX(r.i16(firstWord + 2 * i)), map_->lineY(r.i16(firstWord + 2 * i + 1)));
    return list;
}

void WmfPlayer::lineTo(double x, double y)
{
    const WmfMapping& map = *map_;
    painter_->line(map.lineX(dc_.positionX), map.lineY(dc_.positionY), map.lineX(x), map.lineY(y));
    dc_.positionX = x;
    dc_.positionY = y;
}

void WmfPlayer::poly(const WmfRecord& r, bool closed)
{
    const std::vector<DrawingPoint> list = points(r, 1, r.u16(0));
    if (closed)
        painter_->polygon(list);
    else
        painter_->polyline(list);
}

void WmfPlayer::polyPolygon(const WmfRecord& r)
{
    const std::size_t polygons = r.u16(0);
    std::size_t word = 1 + polygons;
    std::vector<std::vector<DrawingPoint>> all;
    for (std::size_t p = 0; p < polygons; ++p) {
        const std::size_t count = r.u16(1 + p);
        all.push_back(points(r, word, count));
        word += 2 * count;
    }
    painter_->polyPolygon(all);
}

void WmfPlayer::arc(const WmfRecord& r)
{
    const WmfMapping& map = *map_;
    const double yEnd = map.mapY(r.i16(0));
    const double xEnd = map.mapX(r.i16(1));
    const double yStart = map.mapY(r.i16(2));
    const double xStart = map.mapX(r.i16(3));
    const DrawingBox b = shapeBox(r.i16(7), r.i16(6), r.i16(5), r.i16(4));
    DrawingArc a{};
    a.cx = (b.x0 + b.x1) / 2;
    a.cy = (b.y0 + b.y1) / 2;
    a.rx = (b.x1 - b.x0) / 2;
    a.ry = (b.y1 - b.y0) / 2;
    if (a.rx <= 0 || a.ry <= 0)
        return;
    // Where the rays from the centre through the two points meet the ellipse.
    const auto onEllipse = [&](double px, double py) {
        const double dx = px - a.cx;
        const double dy = py - a.cy;
        const double k = std::sqrt((dx / a.rx) * (dx / a.rx) + (dy / a.ry) * (dy / a.ry));
        return k > 0 ? DrawingPoint{a.cx + dx / k, a.cy + dy / k} : DrawingPoint{a.cx + a.rx, a.cy};
    };
    std::tie(a.startX, a.startY) = onEllipse(xStart, yStart);
    std::tie(a.endX, a.endY) = onEllipse(xEnd, yEnd);
    // Counter-clockwise on the screen, from start to end.
    double sweep = std::atan2(-(a.endY - a.cy), a.endX - a.cx) - std::atan2(-(a.startY - a.cy), a.startX - a.cx);
    while (sweep <= 0)
        sweep += 2 * std::numbers::pi;
    a.full = std::abs(a.startX - a.endX) < 1e-9 && std::abs(a.startY - a.endY) < 1e-9;
    a.largeArc = sweep > std::numbers::pi;
    const ArcKind kind = r.function() == wmf::kArc   ? ArcKind::Arc
                         : r.function() == wmf::kPie ? ArcKind::Pie
                                                     : ArcKind::Chord;
    painter_->arc(kind, a);
}

void WmfPlayer::patBlt(std::uint32_t rop, double height, double width, double top, double left)
{
    const WmfMapping& map = *map_;
    double x0 = map.mapX(left);
    double x1 = map.mapX(left + width);
    double y0 = map.mapY(top);
    double y1 = map.mapY(top + height);
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    if (rop == wmf::kRopBlackness)
        painter_->fillRect(x0, y0, x1 - x0, y1 - y0, graphics::clBlack);
    else if (rop == wmf::kRopWhiteness)
        painter_->fillRect(x0, y0, x1 - x0, y1 - y0, graphics::clWhite);
    else
        painter_->brushRect(x0, y0, x1 - x0, y1 - y0);
}

void WmfPlayer::extTextOut(const WmfRecord& r)
{
    const WmfMapping& map = *map_;
    const double y = r.i16(0);
    const double x = r.i16(1);
    const std::size_t count = r.u16(2);
    const std::uint16_t options = r.u16(3);
    std::size_t word = 4;
    if (options & (wmf::kTextOutOpaque | wmf::kTextOutClipped)) {
        if (options & wmf::kTextOutOpaque) {
            const DrawingBox b{map.mapX(r.i16(4)), map.mapY(r.i16(5)), map.mapX(r.i16(6)), map.mapY(r.i16(7))};
            painter_->fillRect(std::min(b.x0, b.x1), std::min(b.y0, b.y1), std::abs(b.x1 - b.x0), std::abs(b.y1 - b.y0),
                               dc_.backColor);
        }
        word += 4;
    }
    const auto bytes = r.bytes(word, count);
    word += (count + 1) / 2;
    std::vector<double> advances;
    if (r.words() >= word + count)
        for (std::size_t i = 0; i < count; ++i)
            advances.push_back(r.i16(word + i));
    text(x, y, bytes, advances);
}

void WmfPlayer::text(double x, double y, std::span<const std::uint8_t> bytes, const std::vector<double>& advances)
{
    if (bytes.empty())
        return;
    const WmfMapping& map = *map_;
    const WmfFont& f = dc_.font;
    if (dc_.textAlign & wmf::kTextUpdateCurrentPosition) {
        x = dc_.positionX;
        y = dc_.positionY;
    }
    DrawingText run;
    run.size = f.height == 0 ? kDefaultFontPixels * std::abs(map.pixelY())
                             : (f.height < 0 ? -f.height : f.height * 0.87) * map.scaleY();
    const double px = map.mapX(x);
    run.y = map.mapY(y);
    const int vertical = dc_.textAlign & wmf::kTextVerticalMask;
    if (vertical == wmf::kTextTop)
        run.y += run.size * 0.88; // the baseline lies an ascent below
    else if (vertical == wmf::kTextBottom)
        run.y -= run.size * 0.21;
    run.horizontalAlign = dc_.textAlign & wmf::kTextHorizontalMask;
    run.xs.push_back(px);
    double at = px;
    for (std::size_t i = 0; i + 1 < advances.size(); ++i) {
        at += advances[i] * map.scaleX();
        run.xs.push_back(at);
    }
    run.xml = textToXml(bytes, f.charset);
    painter_->text(run);
}

void WmfPlayer::bitmap(const WmfRecord& r)
{
    // Without a bitmap the record's size is its fixed part plus 3 words (the
    // function's high byte counts the parameters); such a record is a fill.
    const std::size_t fixedWords = r.function() >> 8;
    const bool hasBitmap = r.words() > fixedWords;
    std::size_t first = 0; // word of the destination's height
    std::size_t dib = 0;
    switch (r.function()) {
    case wmf::kDibBitBlt:
        first = hasBitmap ? 4 : 5;
        dib = 8;
        break;
    case wmf::kDibStretchBlt:
        first = hasBitmap ? 6 : 7;
        dib = 10;
        break;
    default: // StretchDIB always carries its bitmap
        first = 7;
        dib = 11;
        break;
    }
    const double h = r.i16(first);
    const double w = r.i16(first + 1);
    const double top = r.i16(first + 2);
    const double left = r.i16(first + 3);
    if (!hasBitmap && r.function() != wmf::kStretchDib) {
        patBlt(r.u32(0), h, w, top, left);
        return;
    }
    const auto file = bmpFileOfDib(r.rest(dib));
    if (!file)
        return;
    const WmfMapping& map = *map_;
    painter_->image(map.mapX(left), map.mapY(top), map.mapX(left + w), map.mapY(top + h), *file);
}

} // namespace metafile
