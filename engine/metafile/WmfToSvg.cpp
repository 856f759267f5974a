#include "engine/metafile/WmfToSvg.h"

#include "engine/metafile/SvgRoot.h"
#include "engine/metafile/WmfDeviceContext.h"
#include "engine/metafile/WmfHeader.h"
#include "engine/metafile/WmfRecord.h"
#include "engine/metafile/WmfText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <vector>

namespace metafile {

namespace {

// Record functions played here.
enum : std::uint16_t {
    kEof = 0x0000,
    kSaveDc = 0x001E,
    kSetBkMode = 0x0102,
    kSetPolyFillMode = 0x0106,
    kRestoreDc = 0x0127,
    kSelectObject = 0x012D,
    kSetTextAlign = 0x012E,
    kDibCreatePatternBrush = 0x0142,
    kDeleteObject = 0x01F0,
    kCreatePatternBrush = 0x01F9,
    kSetBkColor = 0x0201,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kOffsetWindowOrg = 0x020F,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kCreatePenIndirect = 0x02FA,
    kCreateFontIndirect = 0x02FB,
    kCreateBrushIndirect = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kScaleWindowExt = 0x0410,
    kEllipse = 0x0418,
    kRectangle = 0x041B,
    kSetPixel = 0x041F,
    kTextOut = 0x0521,
    kPolyPolygon = 0x0538,
    kRoundRect = 0x061C,
    kPatBlt = 0x061D,
    kCreateRegion = 0x06FF,
    kArc = 0x0817,
    kPie = 0x081A,
    kChord = 0x0830,
    kDibBitBlt = 0x0940,
    kExtTextOut = 0x0A32,
    kDibStretchBlt = 0x0B41,
    kStretchDib = 0x0F43,
    kCreatePalette = 0x00F7,
};

constexpr std::uint16_t kPenNull = 5;
constexpr std::uint16_t kBrushNull = 1;
constexpr std::uint16_t kBrushHatched = 2;
constexpr std::uint16_t kEtoOpaque = 0x0002;
constexpr std::uint16_t kEtoClipped = 0x0004;
constexpr std::uint32_t kRopBlackness = 0x00000042;
constexpr std::uint32_t kRopWhiteness = 0x00FF0062;
constexpr double kDefaultFontPixels = 12;

std::string num(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

std::string colorText(graphics::TColor c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", graphics::redOf(c), graphics::greenOf(c), graphics::blueOf(c));
    return text;
}

std::string base64(std::span<const std::uint8_t> bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t n = (std::uint32_t(bytes[i]) << 16) | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                                (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

// A packed DIB with the file header that makes it a BMP file, for an SVG image.
std::optional<std::vector<std::uint8_t>> bmpFileOfDib(std::span<const std::uint8_t> dib)
{
    if (dib.size() < 12)
        return std::nullopt;
    const auto u32 = [&](std::size_t at) {
        return std::uint32_t(dib[at]) | (std::uint32_t(dib[at + 1]) << 8) | (std::uint32_t(dib[at + 2]) << 16) |
               (std::uint32_t(dib[at + 3]) << 24);
    };
    const std::uint32_t headerSize = u32(0);
    std::size_t tableBytes = 0;
    if (headerSize == 12) {
        const int bits = dib[10] | (dib[11] << 8);
        tableBytes = bits <= 8 ? (std::size_t(1) << bits) * 3 : 0;
    } else if (headerSize >= 40 && dib.size() >= 40) {
        const int bits = dib[14] | (dib[15] << 8);
        const std::uint32_t compression = u32(16);
        const std::uint32_t used = u32(32);
        if (bits <= 8)
            tableBytes = std::size_t(used != 0 && used < 256 ? used : (1u << bits)) * 4;
        else if (headerSize == 40 && compression == 3)
            tableBytes = 12;
        else
            tableBytes = std::size_t(std::min<std::uint32_t>(used, 256)) * 4;
    } else {
        return std::nullopt;
    }
    const std::size_t fileSize = 14 + dib.size();
    std::vector<std::uint8_t> file{'B', 'M'};
    const auto put32 = [&](std::size_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            file.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    put32(fileSize);
    put32(0);
    put32(14 + headerSize + tableBytes);
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

class WmfPlayer {
  public:
    WmfPlayer(const Metafile& wmf, const WmfHeader& header) : wmf_(wmf), header_(header)
    {
        boxWidth_ = double(header.right) - header.left;
        boxHeight_ = double(header.bottom) - header.top;
        pixelX_ = wmf.width() > 0 ? boxWidth_ / wmf.width() : 1;
        pixelY_ = wmf.height() > 0 ? boxHeight_ / wmf.height() : 1;
        dc_.windowX = header.left;
        dc_.windowY = header.top;
        dc_.windowWidth = boxWidth_ != 0 ? boxWidth_ : 1;
        dc_.windowHeight = boxHeight_ != 0 ? boxHeight_ : 1;
        const std::size_t objectCount = readObjectCount();
        objects_.resize(objectCount);
    }

    std::string play()
    {
        out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
        out_ += svgRootTag(wmf_.width(), wmf_.height(), ViewBox{0, 0, boxWidth_, boxHeight_});
        out_ += "\n";
        const auto& bytes = wmf_.bytes();
        std::size_t at = header_.firstRecord;
        while (at + 6 <= bytes.size()) {
            const std::uint32_t sizeWords = std::uint32_t(bytes[at]) | (std::uint32_t(bytes[at + 1]) << 8) |
                                            (std::uint32_t(bytes[at + 2]) << 16) | (std::uint32_t(bytes[at + 3]) << 24);
            const auto function = static_cast<std::uint16_t>(bytes[at + 4] | (bytes[at + 5] << 8));
            if (function == kEof || sizeWords < 3 || sizeWords > (bytes.size() - at) / 2)
                break; // the end, or a record that claims more than is left
            const std::span<const std::uint8_t> params(bytes.data() + at + 6, std::size_t(sizeWords) * 2 - 6);
            try {
                playRecord(WmfRecord(function, params));
            } catch (const ShortRecord&) {
                // A record too short for its kind draws nothing; playing goes on.
            }
            at += std::size_t(sizeWords) * 2;
        }
        out_ += "</svg>\n";
        return std::move(out_);
    }

  private:
    std::size_t readObjectCount() const
    {
        const auto& b = wmf_.bytes();
        const std::size_t at = kPlaceableHeaderSize + 10;
        return at + 2 <= b.size() ? std::size_t(b[at] | (b[at + 1] << 8)) : 0;
    }

    // Logical coordinates to the drawing's coordinates (the box's units from 0).
    double mapX(double x) const { return (x - dc_.windowX) * boxWidth_ / dc_.windowWidth; }
    double mapY(double y) const { return (y - dc_.windowY) * boxHeight_ / dc_.windowHeight; }
    double scaleX() const { return std::abs(boxWidth_ / dc_.windowWidth); }
    double scaleY() const { return std::abs(boxHeight_ / dc_.windowHeight); }
    // Lines sit on pixel centres, as the old device drew them.
    double lineX(double x) const { return mapX(x) + pixelX_ / 2; }
    double lineY(double y) const { return mapY(y) + pixelY_ / 2; }

    double penWidth() const { return std::max(dc_.pen.width * scaleX(), std::abs(pixelX_)); }
    bool stroked() const { return (dc_.pen.style & 0x0F) != kPenNull; }
    bool filled() const { return dc_.brush.style != kBrushNull && dc_.brush.style <= kBrushHatched; }

    std::string strokeAttributes() const
    {
        if (!stroked())
            return " stroke=\"none\"";
        const double width = penWidth();
        std::string s = " stroke=\"" + colorText(dc_.pen.color) + "\" stroke-width=\"" + num(width) + "\"";
        const int cap = (dc_.pen.style >> 8) & 0x0F;
        const int join = (dc_.pen.style >> 12) & 0x0F;
        s += cap == 1   ? " stroke-linecap=\"square\""
             : cap == 2 ? " stroke-linecap=\"butt\""
                        : " stroke-linecap=\"round\"";
        s += join == 1   ? " stroke-linejoin=\"bevel\""
             : join == 2 ? " stroke-linejoin=\"miter\""
                         : " stroke-linejoin=\"round\"";
        const double p = std::abs(pixelX_);
        switch (dc_.pen.style & 0x0F) {
        case 1:
            s += " stroke-dasharray=\"" + num(18 * p) + "," + num(6 * p) + "\"";
            break;
        case 2:
            s += " stroke-dasharray=\"" + num(3 * p) + "," + num(3 * p) + "\"";
            break;
        case 3:
            s += " stroke-dasharray=\"" + num(9 * p) + "," + num(6 * p) + "," + num(3 * p) + "," + num(6 * p) + "\"";
            break;
        case 4:
            s += " stroke-dasharray=\"" + num(9 * p) + "," + num(3 * p) + "," + num(3 * p) + "," + num(3 * p) + "," +
                 num(3 * p) + "," + num(3 * p) + "\"";
            break;
        default:
            break;
        }
        return s;
    }

    std::string fillAttributes()
    {
        if (!filled())
            return " fill=\"none\"";
        const char* rule = dc_.polyFillMode == 2 ? " fill-rule=\"nonzero\"" : " fill-rule=\"evenodd\"";
        if (dc_.brush.style == kBrushHatched)
            return " fill=\"url(#" + hatchPattern() + ")\"" + rule;
        return " fill=\"" + colorText(dc_.brush.color) + "\"" + rule;
    }

    // An 8 x 8 pixel tile of the brush's hatch over the background when opaque.
    std::string hatchPattern()
    {
        const std::string id = "hatch" + std::to_string(nextId_++);
        const double w = 8 * std::abs(pixelX_);
        const double h = 8 * std::abs(pixelY_);
        pendingDefs_ += "<pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\" width=\"" + num(w) +
                        "\" height=\"" + num(h) + "\">";
        if (dc_.backMode == 2)
            pendingDefs_ +=
                "<rect width=\"" + num(w) + "\" height=\"" + num(h) + "\" fill=\"" + colorText(dc_.backColor) + "\"/>";
        const std::string line =
            "\" stroke=\"" + colorText(dc_.brush.color) + "\" stroke-width=\"" + num(std::abs(pixelX_)) + "\"/>";
        const double cx = w / 2;
        const double cy = h / 2;
        const int hatch = dc_.brush.hatch;
        if (hatch == 0 || hatch == 4)
            pendingDefs_ += "<path d=\"M0," + num(cy) + "H" + num(w) + line;
        if (hatch == 1 || hatch == 4)
            pendingDefs_ += "<path d=\"M" + num(cx) + ",0V" + num(h) + line;
        if (hatch == 2 || hatch == 5)
            pendingDefs_ += "<path d=\"M0,0L" + num(w) + "," + num(h) + line;
        if (hatch == 3 || hatch == 5)
            pendingDefs_ += "<path d=\"M0," + num(h) + "L" + num(w) + ",0" + line;
        pendingDefs_ += "</pattern>\n";
        return id;
    }

    // A box given by two logical corners, normalised, inset by half the pen so
    // that the outline lies inside the box as the old device drew it.
    struct Box {
        double x0, y0, x1, y1;
    };
    Box shapeBox(double left, double top, double right, double bottom) const
    {
        double x0 = mapX(left);
        double x1 = mapX(right);
        double y0 = mapY(top);
        double y1 = mapY(bottom);
        if (x0 > x1)
            std::swap(x0, x1);
        if (y0 > y1)
            std::swap(y0, y1);
        if (stroked()) {
            const double inset = penWidth() / 2;
            x0 += inset;
            y0 += inset;
            x1 = std::max(x0, x1 - inset);
            y1 = std::max(y0, y1 - inset);
        }
        return {x0, y0, x1, y1};
    }

    void playRecord(const WmfRecord& r)
    {
        switch (r.function()) {
        case kSaveDc:
            saved_.push_back(dc_);
            break;
        case kRestoreDc:
            restoreDc(r.i16(0));
            break;
        case kSetBkMode:
            dc_.backMode = r.u16(0);
            break;
        case kSetPolyFillMode:
            dc_.polyFillMode = r.u16(0);
            break;
        case kSetTextAlign:
            dc_.textAlign = r.u16(0);
            break;
        case kSetBkColor:
            dc_.backColor = r.u32(0) & 0x00FFFFFF;
            break;
        case kSetTextColor:
            dc_.textColor = r.u32(0) & 0x00FFFFFF;
            break;
        case kSetWindowOrg:
            dc_.windowY = r.i16(0);
            dc_.windowX = r.i16(1);
            break;
        case kSetWindowExt:
            setWindowExtent(r.i16(1), r.i16(0));
            break;
        case kOffsetWindowOrg:
            dc_.windowY += r.i16(0);
            dc_.windowX += r.i16(1);
            break;
        case kScaleWindowExt:
            if (r.i16(0) != 0 && r.i16(2) != 0)
                setWindowExtent(dc_.windowWidth * r.i16(3) / r.i16(2), dc_.windowHeight * r.i16(1) / r.i16(0));
            break;
        case kCreatePenIndirect:
            addObject(WmfPen{r.u16(0), double(std::abs(r.i16(1))), r.u32(3) & 0x00FFFFFF});
            break;
        case kCreateBrushIndirect:
            addObject(WmfBrush{r.u16(0), r.u32(1) & 0x00FFFFFF, r.u16(3)});
            break;
        case kCreateFontIndirect:
            addObject(readFont(r));
            break;
        case kCreatePalette:
        case kCreatePatternBrush:
        case kDibCreatePatternBrush:
        case kCreateRegion:
            addObject(WmfOtherObject{});
            break;
        case kSelectObject:
            selectObject(r.u16(0));
            break;
        case kDeleteObject:
            if (r.u16(0) < objects_.size())
                objects_[r.u16(0)].reset();
            break;
        case kMoveTo:
            dc_.positionY = r.i16(0);
            dc_.positionX = r.i16(1);
            break;
        case kLineTo:
            lineTo(r.i16(1), r.i16(0));
            break;
        case kRectangle:
            rectangle(r.i16(3), r.i16(2), r.i16(1), r.i16(0), 0, 0);
            break;
        case kRoundRect:
            rectangle(r.i16(5), r.i16(4), r.i16(3), r.i16(2), r.i16(1), r.i16(0));
            break;
        case kEllipse:
            ellipse(r.i16(3), r.i16(2), r.i16(1), r.i16(0));
            break;
        case kPolygon:
        case kPolyline:
            poly(r, r.function() == kPolygon);
            break;
        case kPolyPolygon:
            polyPolygon(r);
            break;
        case kArc:
        case kPie:
        case kChord:
            arc(r);
            break;
        case kSetPixel:
            fillRect(mapX(r.i16(3)), mapY(r.i16(2)), std::abs(pixelX_), std::abs(pixelY_), r.u32(0) & 0x00FFFFFF);
            break;
        case kPatBlt:
            patBlt(r.u32(0), r.i16(2), r.i16(3), r.i16(4), r.i16(5));
            break;
        case kTextOut: {
            const std::size_t count = r.u16(0);
            const std::size_t words = (count + 1) / 2;
            text(r.i16(2 + words), r.i16(1 + words), r.bytes(1, count), {});
            break;
        }
        case kExtTextOut:
            extTextOut(r);
            break;
        case kDibBitBlt:
        case kDibStretchBlt:
        case kStretchDib:
            bitmap(r);
            break;
        default:
            break; // records without a picture of their own
        }
    }

    void setWindowExtent(double width, double height)
    {
        dc_.windowWidth = width != 0 ? width : dc_.windowWidth;
        dc_.windowHeight = height != 0 ? height : dc_.windowHeight;
    }

    void restoreDc(int which)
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

    WmfFont readFont(const WmfRecord& r) const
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
        f.face = textToXml(face.first(static_cast<std::size_t>(end - face.begin())), f.charset == 0 ? 128 : f.charset);
        return f;
    }

    void addObject(WmfObject object)
    {
        for (auto& slot : objects_) {
            if (!slot) {
                slot = std::move(object);
                return;
            }
        }
        objects_.push_back(std::move(object));
    }

    void selectObject(std::uint16_t index)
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

    void lineTo(double x, double y)
    {
        if (stroked())
            emit("<line x1=\"" + num(lineX(dc_.positionX)) + "\" y1=\"" + num(lineY(dc_.positionY)) + "\" x2=\"" +
                 num(lineX(x)) + "\" y2=\"" + num(lineY(y)) + "\"" + strokeAttributes() + "/>\n");
        dc_.positionX = x;
        dc_.positionY = y;
    }

    void rectangle(double left, double top, double right, double bottom, double cornerW, double cornerH)
    {
        const Box b = shapeBox(left, top, right, bottom);
        std::string e = "<rect x=\"" + num(b.x0) + "\" y=\"" + num(b.y0) + "\" width=\"" + num(b.x1 - b.x0) +
                        "\" height=\"" + num(b.y1 - b.y0) + "\"";
        if (cornerW != 0 && cornerH != 0)
            e += " rx=\"" + num(std::abs(cornerW) * scaleX() / 2) + "\" ry=\"" + num(std::abs(cornerH) * scaleY() / 2) +
                 "\"";
        emit(e + fillAttributes() + strokeAttributes() + "/>\n");
    }

    void ellipse(double left, double top, double right, double bottom)
    {
        const Box b = shapeBox(left, top, right, bottom);
        emit("<ellipse cx=\"" + num((b.x0 + b.x1) / 2) + "\" cy=\"" + num((b.y0 + b.y1) / 2) + "\" rx=\"" +
             num((b.x1 - b.x0) / 2) + "\" ry=\"" + num((b.y1 - b.y0) / 2) + "\"" + fillAttributes() +
             strokeAttributes() + "/>\n");
    }

    std::string points(const WmfRecord& r, std::size_t firstWord, std::size_t count) const
    {
        std::string s;
        for (std::size_t i = 0; i < count; ++i) {
            s += num(lineX(r.i16(firstWord + 2 * i))) + "," + num(lineY(r.i16(firstWord + 2 * i + 1)));
            s += i + 1 < count ? " " : "";
        }
        return s;
    }

    void poly(const WmfRecord& r, bool closed)
    {
        const std::size_t count = r.u16(0);
        const std::string pts = points(r, 1, count);
        if (closed)
            emit("<polygon points=\"" + pts + "\"" + fillAttributes() + strokeAttributes() + "/>\n");
        else if (stroked())
            emit("<polyline points=\"" + pts + "\" fill=\"none\"" + strokeAttributes() + "/>\n");
    }

    void polyPolygon(const WmfRecord& r)
    {
        const std::size_t polygons = r.u16(0);
        std::size_t word = 1 + polygons;
        std::string d;
        for (std::size_t p = 0; p < polygons; ++p) {
            const std::size_t count = r.u16(1 + p);
            if (count > 0)
                d += "M" + points(r, word, count) + "Z";
            word += 2 * count;
        }
        emit("<path d=\"" + d + "\"" + fillAttributes() + strokeAttributes() + "/>\n");
    }

    void arc(const WmfRecord& r)
    {
        const double yEnd = mapY(r.i16(0));
        const double xEnd = mapX(r.i16(1));
        const double yStart = mapY(r.i16(2));
        const double xStart = mapX(r.i16(3));
        const Box b = shapeBox(r.i16(7), r.i16(6), r.i16(5), r.i16(4));
        const double cx = (b.x0 + b.x1) / 2;
        const double cy = (b.y0 + b.y1) / 2;
        const double rx = (b.x1 - b.x0) / 2;
        const double ry = (b.y1 - b.y0) / 2;
        if (rx <= 0 || ry <= 0)
            return;
        // Where the rays from the centre through the two points meet the ellipse.
        const auto onEllipse = [&](double px, double py) {
            const double dx = px - cx;
            const double dy = py - cy;
            const double k = std::sqrt((dx / rx) * (dx / rx) + (dy / ry) * (dy / ry));
            return k > 0 ? std::pair{cx + dx / k, cy + dy / k} : std::pair{cx + rx, cy};
        };
        const auto [sx, sy] = onEllipse(xStart, yStart);
        const auto [ex, ey] = onEllipse(xEnd, yEnd);
        // Counter-clockwise on the screen, from start to end.
        double sweep = std::atan2(-(ey - cy), ex - cx) - std::atan2(-(sy - cy), sx - cx);
        while (sweep <= 0)
            sweep += 2 * std::numbers::pi;
        const bool full = std::abs(sx - ex) < 1e-9 && std::abs(sy - ey) < 1e-9;
        std::string d = "M" + num(sx) + "," + num(sy);
        if (full) {
            const double mx = 2 * cx - sx;
            const double my = 2 * cy - sy;
            d += "A" + num(rx) + "," + num(ry) + " 0 0 0 " + num(mx) + "," + num(my);
            d += "A" + num(rx) + "," + num(ry) + " 0 0 0 " + num(sx) + "," + num(sy);
        } else {
            d += "A" + num(rx) + "," + num(ry) + " 0 " + (sweep > std::numbers::pi ? "1" : "0") + " 0 " + num(ex) +
                 "," + num(ey);
        }
        if (r.function() == kArc) {
            if (stroked())
                emit("<path d=\"" + d + "\" fill=\"none\"" + strokeAttributes() + "/>\n");
            return;
        }
        if (r.function() == kPie)
            d = "M" + num(cx) + "," + num(cy) + "L" + d.substr(1);
        emit("<path d=\"" + d + "Z\"" + fillAttributes() + strokeAttributes() + "/>\n");
    }

    void fillRect(double x, double y, double w, double h, graphics::TColor color)
    {
        emit("<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" + num(h) +
             "\" fill=\"" + colorText(color) + "\"/>\n");
    }

    void patBlt(std::uint32_t rop, double height, double width, double top, double left)
    {
        double x0 = mapX(left);
        double x1 = mapX(left + width);
        double y0 = mapY(top);
        double y1 = mapY(top + height);
        if (x0 > x1)
            std::swap(x0, x1);
        if (y0 > y1)
            std::swap(y0, y1);
        if (rop == kRopBlackness)
            fillRect(x0, y0, x1 - x0, y1 - y0, graphics::clBlack);
        else if (rop == kRopWhiteness)
            fillRect(x0, y0, x1 - x0, y1 - y0, graphics::clWhite);
        else if (filled())
            emit("<rect x=\"" + num(x0) + "\" y=\"" + num(y0) + "\" width=\"" + num(x1 - x0) + "\" height=\"" +
                 num(y1 - y0) + "\"" + fillAttributes() + " stroke=\"none\"/>\n");
    }

    void extTextOut(const WmfRecord& r)
    {
        const double y = r.i16(0);
        const double x = r.i16(1);
        const std::size_t count = r.u16(2);
        const std::uint16_t options = r.u16(3);
        std::size_t word = 4;
        if (options & (kEtoOpaque | kEtoClipped)) {
            if (options & kEtoOpaque) {
                const Box b{mapX(r.i16(4)), mapY(r.i16(5)), mapX(r.i16(6)), mapY(r.i16(7))};
                fillRect(std::min(b.x0, b.x1), std::min(b.y0, b.y1), std::abs(b.x1 - b.x0), std::abs(b.y1 - b.y0),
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

    static bool isDoubleByteCharset(std::uint8_t charset)
    {
        return charset == 128 || charset == 129 || charset == 134 || charset == 136;
    }

    void text(double x, double y, std::span<const std::uint8_t> bytes, const std::vector<double>& advances)
    {
        if (bytes.empty())
            return;
        const WmfFont& f = dc_.font;
        if (dc_.textAlign & 1) { // TA_UPDATECP: the text starts at the current position
            x = dc_.positionX;
            y = dc_.positionY;
        }
        double size = f.height == 0 ? kDefaultFontPixels * std::abs(pixelY_)
                                    : (f.height < 0 ? -f.height : f.height * 0.87) * scaleY();
        const double px = mapX(x);
        double py = mapY(y);
        const int vertical = dc_.textAlign & 24;
        if (vertical == 0)
            py += size * 0.88; // TA_TOP: the baseline lies an ascent below
        else if (vertical == 8)
            py -= size * 0.21; // TA_BOTTOM
        const int horizontal = dc_.textAlign & 6;
        const char* anchor = horizontal == 6 ? "middle" : horizontal == 2 ? "end" : "start";

        std::string xs = num(px);
        // Given advances place each character where the old device put it.
        if (!advances.empty() && !isDoubleByteCharset(f.charset) && horizontal == 0) {
            double at = px;
            for (std::size_t i = 0; i + 1 < advances.size(); ++i) {
                at += advances[i] * scaleX();
                xs += " " + num(at);
            }
        }
        std::string family = f.face.empty() ? "" : "'" + f.face + "', ";
        const int generic = f.pitchAndFamily >> 4;
        family += generic == 1 ? "serif" : generic == 3 ? "monospace" : "sans-serif";

        std::string e = "<text x=\"" + xs + "\" y=\"" + num(py) + "\" font-family=\"" + family + "\" font-size=\"" +
                        num(size) + "\"";
        if (f.weight >= 600)
            e += " font-weight=\"bold\"";
        if (f.italic)
            e += " font-style=\"italic\"";
        if (f.underline || f.strikeOut)
            e += std::string(" text-decoration=\"") + (f.underline ? "underline" : "") +
                 (f.underline && f.strikeOut ? " " : "") + (f.strikeOut ? "line-through" : "") + "\"";
        e += " fill=\"" + colorText(dc_.textColor) + "\" text-anchor=\"" + anchor + "\"";
        if (f.escapement != 0)
            e += " transform=\"rotate(" + num(-f.escapement / 10.0) + " " + num(px) + " " + num(py) + ")\"";
        emit(e + " xml:space=\"preserve\">" + textToXml(bytes, f.charset) + "</text>\n");
    }

    void bitmap(const WmfRecord& r)
    {
        // Without a bitmap the record's size is its fixed part plus 3 words (the
        // function's high byte counts the parameters); such a record is a fill.
        const std::size_t fixedWords = r.function() >> 8;
        const bool hasBitmap = r.words() > fixedWords;
        std::size_t first = 0; // word of the destination's height
        std::size_t dib = 0;
        switch (r.function()) {
        case kDibBitBlt:
            first = hasBitmap ? 4 : 5;
            dib = 8;
            break;
        case kDibStretchBlt:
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
        if (!hasBitmap && r.function() != kStretchDib) {
            patBlt(r.u32(0), h, w, top, left);
            return;
        }
        const auto file = bmpFileOfDib(r.rest(dib));
        if (!file)
            return;
        double x0 = mapX(left);
        double x1 = mapX(left + w);
        double y0 = mapY(top);
        double y1 = mapY(top + h);
        std::string flip;
        if (x0 > x1 || y0 > y1) {
            flip = " transform=\"matrix(" + std::string(x0 > x1 ? "-1" : "1") + " 0 0 " + (y0 > y1 ? "-1" : "1") + " " +
                   num(x0 > x1 ? x0 + x1 : 0) + " " + num(y0 > y1 ? y0 + y1 : 0) + ")\"";
            if (x0 > x1)
                std::swap(x0, x1);
            if (y0 > y1)
                std::swap(y0, y1);
        }
        emit("<image x=\"" + num(x0) + "\" y=\"" + num(y0) + "\" width=\"" + num(x1 - x0) + "\" height=\"" +
             num(y1 - y0) + "\" preserveAspectRatio=\"none\" image-rendering=\"optimizeSpeed\"" + flip +
             " xlink:href=\"data:image/bmp;base64," + base64(*file) + "\"/>\n");
    }

    // Elements go out after the definitions (hatch patterns) that they refer to.
    void emit(const std::string& element)
    {
        out_ += pendingDefs_;
        pendingDefs_.clear();
        out_ += element;
    }

    const Metafile& wmf_;
    const WmfHeader& header_;
    double boxWidth_ = 0;
    double boxHeight_ = 0;
    double pixelX_ = 1; // one output pixel in the drawing's units
    double pixelY_ = 1;
    WmfDeviceContext dc_;
    std::vector<WmfDeviceContext> saved_;
    std::vector<std::optional<WmfObject>> objects_;
    int nextId_ = 0;
    std::string out_;
    std::string pendingDefs_;
};

} // namespace

std::string wmfToSvg(const Metafile& wmf)
{
    const WmfHeader header = readWmfHeader(wmf.bytes());
    return WmfPlayer(wmf, header).play();
}

} // namespace metafile
