// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/EmfPlayer.h"

#include "engine/metafile/EmfConstants.h"
#include "engine/metafile/TextDecoding.h"

#include <algorithm>
#include <cmath>

namespace metafile {

namespace {

// addObject ignores indices above this, which bounds how many table entries a metafile can make.
constexpr std::size_t kMaxObjectIndex = 65535;
constexpr double kMmPerInch = 25.4;

graphics::TColor colorOf(std::uint32_t colorRef)
{
    // Keeps the low three colour bytes and drops the top byte of the colour reference.
    return colorRef & 0x00FFFFFF;
}

bool finite(const Affine& t)
{
    // setWorldTransform rejects any matrix with a NaN or an infinity, so one bad record cannot
    // spoil every later coordinate.
    for (double v : {t.a, t.b, t.c, t.d, t.e, t.f})
        if (!std::isfinite(v))
            return false;
    return true;
}

// The picture frame (0.01 mm) in reference-device pixels.
ViewBox frameOf(const EmfHeader& h, double pxPerMmX, double pxPerMmY)
{
    ViewBox v;
    v.x = h.frame.left / 100.0 * pxPerMmX;
    v.y = h.frame.top / 100.0 * pxPerMmY;
    // Example: a frame 21000 wide (210 mm) on a device of 1920 px per 508 mm (≈3.78 px/mm) is
    // about 793.7 px wide. The double cast keeps the subtraction out of int32 overflow.
    v.width = (double(h.frame.right) - h.frame.left) / 100.0 * pxPerMmX;
    v.height = (double(h.frame.bottom) - h.frame.top) / 100.0 * pxPerMmY;
    return v;
}

// The output's pixels: the frame cut into the picture's width and height.
PixelGrid gridOf(int width, int height, const ViewBox& frame)
{
    PixelGrid g;
    g.x0 = frame.x;
    g.y0 = frame.y;
    // Example: a frame 793.7 wide shown 400 pixels wide gives pixels about 1.98 units wide. Zero
    // sizes fall back to 1, and a height with no size takes the width, giving square pixels.
    g.width = width > 0 && frame.width > 0 ? frame.width / width : 1;
    g.height = height > 0 && frame.height > 0 ? frame.height / height : g.width;
    return g;
}

// A stock font: fixed device sizes in pixels, as a screen's stock fonts are.
GdiFont stockFont(const char* face, double pixels, int weight, std::uint8_t pitchAndFamily)
{
    GdiFont f;
    f.face = face;
    f.height = -pixels; // in device pixels here; made logical when selected
    f.weight = weight;
    f.pitchAndFamily = pitchAndFamily;
    return f;
}

std::optional<GdiObject> stockObject(std::uint32_t which)
{
    const auto brush = [](std::uint32_t style, graphics::TColor c) { return GdiBrush{style, c, 0, nullptr}; };
    const auto pen = [](std::uint32_t style, graphics::TColor c) { return GdiPen{style, 0, c, {}}; };
    // Bit 1 is the fixed-pitch flag, and the family sits in the upper bits.
    constexpr std::uint8_t kFixed = 1 | (gdi::kFamilyModern << gdi::kFamilyShift);
    constexpr std::uint8_t kSwiss = gdi::kFamilySwiss << gdi::kFamilyShift;
    // Indices with no case (9, the default palette, anything past 19) give nullopt, and
    // selectObject then leaves the selection as it was.
    switch (which) {
    case emf::kWhiteBrush:
    case emf::kDcBrush:
        return brush(gdi::kBrushSolid, graphics::clWhite);
    case emf::kLightGrayBrush:
        return brush(gdi::kBrushSolid, 0xC0C0C0);
    case emf::kGrayBrush:
        return brush(gdi::kBrushSolid, 0x808080);
    case emf::kDarkGrayBrush:
        return brush(gdi::kBrushSolid, 0x404040);
    case emf::kBlackBrush:
        return brush(gdi::kBrushSolid, graphics::clBlack);
    case emf::kNullBrush:
        return brush(gdi::kBrushNull, graphics::clBlack);
    case emf::kWhitePen:
        return pen(gdi::kPenSolid, graphics::clWhite);
    case emf::kBlackPen:
    case emf::kDcPen:
        return pen(gdi::kPenSolid, graphics::clBlack);
    case emf::kNullPen:
        return pen(gdi::kPenNull, graphics::clBlack);
    case emf::kOemFixedFont:
    case emf::kAnsiFixedFont:
    case emf::kSystemFixedFont:
        return stockFont("Courier New", 13, 400, kFixed);
    case emf::kAnsiVarFont:
    case emf::kDefaultGuiFont:
        return stockFont("Arial", 11, 400, kSwiss);
    case emf::kSystemFont:
    case emf::kDeviceDefaultFont:
        return stockFont("Arial", 16, 700, kSwiss);
    default:
        return std::nullopt;
    }
}

} // namespace

// Members are initialized in their declaration order, and each initializer here reads the ones
// before it (pixels per mm, then the frame, then the grid, then pixel_ and the painter), so that
// order has to hold in the class too.
EmfPlayer::EmfPlayer(const Metafile& emf, const EmfHeader& header, int width, int height)
    // The reference device's millimetres place the frame, as the platform's
    // player placed it (the optional micrometres are not what it used).
    : emf_(emf), header_(header), pxPerMmX_(double(header.deviceWidth) / header.deviceWidthMm),
      pxPerMmY_(double(header.deviceHeight) / header.deviceHeightMm), frame_(frameOf(header, pxPerMmX_, pxPerMmY_)),
      document_(svgRootTag(width, height, frame_)), grid_(gridOf(width, height, frame_)),
      pixel_(grid_.mean()), painter_(document_, dc_, grid_), shapes_(dc_, painter_)
{
    // Builds toDrawing from the default mapping state, so records drawn before any mapping record
    // are still placed.
    updateTransform();
}

// Walks the records from the end of the header until the end record, a malformed size, the end of
// the bytes, or a full document.
std::string EmfPlayer::play()
{
    const auto& bytes = emf_.bytes();
    std::size_t at = header_.headerSize;
    while (at + 8 <= bytes.size() && !document_.full()) {
        const std::uint32_t type = readU32(bytes, at);
        const std::uint32_t size = readU32(bytes, at + 4);
        // Testing size against bytes.size() − at cannot overflow, because the loop already knows
        // at+8 fits. Example: with 8 bytes left, a size of 12 stops the walk.
        if (type == emf::kEof || size < 8 || size % 4 != 0 || size > bytes.size() - at)
            break; // the end, or a record that cannot be where it says it is
        try {
            playRecord(EmfRecord(type, std::span(bytes).subspan(at, size)));
        } catch (const ShortRecord&) {
            // A record too short for its kind draws nothing; playing goes on.
        }
        at += size;
    }
    // finish() produces the SVG text that play returns.
    return document_.finish();
}

void EmfPlayer::playRecord(const EmfRecord& r)
{
    // The handlers are tried in order, and each returns true when it took the type. playBitmap
    // gets whatever is left, unknown types included.
    if (!playState(r) && !playObject(r) && !playShape(r) && !playPath(r) && !playRegion(r) && !playText(r))
        playBitmap(r);
}

// The page (window to viewport in the mapping mode, reference-device pixels)
// after the world transform.
void EmfPlayer::updateTransform()
{
    double sx = 1;
    double sy = 1;
    const auto fixed = [&](double mmPerUnit) {
        // Example: HIMETRIC at 3.78 px/mm gives sx 0.0378 and sy −0.0378.
        sx = mmPerUnit * pxPerMmX_;
        sy = -mmPerUnit * pxPerMmY_; // y grows upwards
    };
    switch (dc_.mapMode) {
    case gdi::kMapLoMetric:
        fixed(0.1);
        break;
    case gdi::kMapHiMetric:
        fixed(0.01);
        break;
    case gdi::kMapLoEnglish:
        fixed(kMmPerInch / 100);
        break;
    case gdi::kMapHiEnglish:
        fixed(kMmPerInch / 1000);
        break;
    case gdi::kMapTwips:
        fixed(kMmPerInch / 1440);
        break;
    case gdi::kMapIsotropic:
    case gdi::kMapAnisotropic:
        // A zero window extent leaves the scale at 1 rather than dividing by zero.
        if (dc_.windowExtent.x != 0 && dc_.windowExtent.y != 0) {
            sx = dc_.viewportExtent.x / dc_.windowExtent.x;
            sy = dc_.viewportExtent.y / dc_.windowExtent.y;
        }
        if (dc_.mapMode == gdi::kMapIsotropic) {
            // One unit is as long across as down: the smaller scale for both.
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
        break;
    default: // text: a unit is a device pixel
        break;
    }
    // Window origin goes to viewport origin: x' = viewportOrigin.x + (x − windowOrigin.x)·sx.
    const Affine page{sx, 0, 0, sy, dc_.viewportOrigin.x - dc_.windowOrigin.x * sx,
                      dc_.viewportOrigin.y - dc_.windowOrigin.y * sy};
    // The world transform is applied first, then the page.
    dc_.toDrawing = dc_.world.then(page);
}

bool EmfPlayer::playState(const EmfRecord& r)
{
    // Record fields start at offset 8, after the type and size.
    const auto point = [&](std::size_t at) { return DrawingPoint{double(r.i32(at)), double(r.i32(at + 4))}; };
    switch (r.type()) {
    case emf::kSaveDc:
        // Pushes a copy of the whole state, path and transforms included, which RestoreDc later
        // takes back from saved_.
        saved_.push_back(dc_);
        return true;
    case emf::kRestoreDc:
        restoreSavedState(saved_, dc_, r.i32(8));
        return true;
    case emf::kSetBkMode:
        dc_.backMode = r.u32(8);
        return true;
    case emf::kSetPolyFillMode:
        dc_.polyFillMode = r.u32(8);
        return true;
    case emf::kSetRop2:
        dc_.mixMode = r.u32(8);
        return true;
    case emf::kSetTextAlign:
        dc_.textAlign = r.u32(8);
        return true;
    case emf::kSetTextColor:
        dc_.textColor = colorOf(r.u32(8));
        return true;
    case emf::kSetBkColor:
        dc_.backColor = colorOf(r.u32(8));
        return true;
    case emf::kSetArcDirection:
        dc_.arcDirection = r.u32(8);
        return true;
    case emf::kSetMiterLimit: {
        // Written as a float by the platform, as an integer by the format document.
        const std::uint32_t v = r.u32(8);
        // A float's bit pattern, such as 10.0f = 0x41200000, is far above 0x10000. Small values
        // are therefore read as integers.
        const double limit = v < 0x10000 ? double(v) : double(r.f32(8));
        // NaN, zero or negative values keep the previous limit.
        if (std::isfinite(limit) && limit > 0)
            dc_.miterLimit = limit;
        return true;
    }
    case emf::kSetBrushOrgEx:
        dc_.brushOrigin = point(8);
        return true;
    case emf::kMoveToEx:
        dc_.position = point(8);
        // Inside an open path a move also starts a new figure, at the position mapped by
        // shapes_.linePoint.
        if (dc_.pathOpen)
            dc_.path.moveTo(shapes_.linePoint(dc_.position.x, dc_.position.y));
        return true;
    case emf::kSetMapMode:
        dc_.mapMode = r.u32(8);
        updateTransform();
        return true;
    case emf::kSetWindowOrgEx:
        dc_.windowOrigin = point(8);
        updateTransform();
        return true;
    case emf::kSetWindowExtEx:
        // An extent with a zero side is ignored, so the divisions in updateTransform stay defined.
        if (r.i32(8) != 0 && r.i32(12) != 0)
            dc_.windowExtent = point(8);
        updateTransform();
        return true;
    case emf::kSetViewportOrgEx:
        dc_.viewportOrigin = point(8);
        updateTransform();
        return true;
    case emf::kSetViewportExtEx:
        if (r.i32(8) != 0 && r.i32(12) != 0)
            dc_.viewportExtent = point(8);
        updateTransform();
        return true;
    case emf::kScaleViewportExtEx:
    case emf::kScaleWindowExtEx: {
        DrawingPoint& extent = r.type() == emf::kScaleWindowExtEx ? dc_.windowExtent : dc_.viewportExtent;
        if (r.i32(12) != 0 && r.i32(20) != 0 && r.i32(8) != 0 && r.i32(16) != 0)
            extent = {extent.x * r.i32(8) / r.i32(12), extent.y * r.i32(16) / r.i32(20)};
        updateTransform();
        return true;
    }
    case emf::kSetWorldTransform:
        setWorldTransform(r.xform(8), emf::kSet);
        return true;
    case emf::kModifyWorldTransform:
        // The six floats at offset 8 take 24 bytes, so the mode follows at 32.
        setWorldTransform(r.xform(8), r.u32(32));
        return true;
    default:
        return false;
    }
}

void EmfPlayer::setWorldTransform(const Affine& t, std::uint32_t mode)
{
    // Identity needs no matrix, so it is taken even when the matrix is not finite. An unknown mode
    // returns before the transform is recomputed.
    if (mode != emf::kIdentity && !finite(t))
        return;
    switch (mode) {
    case emf::kIdentity:
        dc_.world = Affine{};
        break;
    case emf::kLeftMultiply:
        dc_.world = t.then(dc_.world);
        break;
    case emf::kRightMultiply:
        dc_.world = dc_.world.then(t);
        break;
    case emf::kSet:
        dc_.world = t;
        break;
    default:
        return;
    }
    updateTransform();
}

bool EmfPlayer::playObject(const EmfRecord& r)
{
    switch (r.type()) {
    case emf::kCreatePen:
        // Each object-creating record carries its table index at offset 8.
        addObject(r.u32(8), readPen(r));
        return true;
    case emf::kExtCreatePen:
        addObject(r.u32(8), readExtPen(r));
        return true;
    case emf::kCreateBrushIndirect:
        addObject(r.u32(8), GdiBrush{r.u32(12), colorOf(r.u32(16)), r.u32(20), nullptr});
        return true;
    case emf::kCreateDibPatternBrushPt:
    case emf::kCreateMonoBrush:
        if (const auto brush = readPatternBrush(r, r.type() == emf::kCreateMonoBrush))
            addObject(r.u32(8), *brush);
        else
            addObject(r.u32(8), GdiBrush{gdi::kBrushSolid, 0x808080, 0, nullptr});
        return true;
    case emf::kExtCreateFontIndirectW:
        addObject(r.u32(8), readFont(r));
        return true;
    case emf::kCreatePalette:
    case emf::kCreateColorSpace:
    case emf::kCreateColorSpaceW:
        // Palettes and colour spaces fill their slot, so a later select finds them and changes
        // nothing.
        addObject(r.u32(8), GdiOtherObject{});
        return true;
    case emf::kSelectObject:
        selectObject(r.u32(8));
        return true;
    case emf::kDeleteObject:
        // Erasing an index that is not in the table does nothing.
        objects_.erase(r.u32(8));
        return true;
    default:
        return false;
    }
}

void EmfPlayer::addObject(std::uint32_t index, GdiObject object)
{
    // Indices outside 1..65535 create nothing, so a later select of them leaves the selection
    // unchanged.
    if (index == 0 || index > kMaxObjectIndex)
        return; // index 0 is the metafile itself
    objects_[index] = std::move(object);
}

void EmfPlayer::selectObject(std::uint32_t index)
{
    std::optional<GdiObject> stock;
    const GdiObject* o = nullptr;
    if (index & emf::kStockObject) {
        // Stock objects are built fresh on each select, and they never enter objects_.
        stock = stockObject(index & ~emf::kStockObject);
        o = stock ? &*stock : nullptr;
    } else if (const auto found = objects_.find(index); found != objects_.end()) {
        o = &found->second;
    }
    if (o == nullptr)
        return;
    if (const auto* pen = std::get_if<GdiPen>(o)) {
        dc_.pen = *pen;
    } else if (const auto* brush = std::get_if<GdiBrush>(o)) {
        dc_.brush = *brush;
    } else if (const auto* font = std::get_if<GdiFont>(o)) {
        dc_.font = *font;
        // Only stock fonts are converted, from device pixels to logical units. Example: height
        // −16, pixel_ 2 and scaleY 4 give −8.
        if (stock && dc_.toDrawing.scaleY() > 0) // device pixels to logical units
            dc_.font.height = font->height * pixel_ / dc_.toDrawing.scaleY();
    }
}

// Covers only stock brushes 0–5, so stock index 18 gives nullptr here, even though stockObject
// gives it a brush. A table entry that is not a brush also gives nullptr.
const GdiBrush* EmfPlayer::brushObject(std::uint32_t index) const
{
    static const GdiBrush kStock[] = {{gdi::kBrushSolid, graphics::clWhite, 0, nullptr},
                                      {gdi::kBrushSolid, 0xC0C0C0, 0, nullptr},
                                      {gdi::kBrushSolid, 0x808080, 0, nullptr},
                                      {gdi::kBrushSolid, 0x404040, 0, nullptr},
                                      {gdi::kBrushSolid, graphics::clBlack, 0, nullptr},
                                      {gdi::kBrushNull, graphics::clBlack, 0, nullptr}};
    if (index & emf::kStockObject) {
        const std::uint32_t which = index & ~emf::kStockObject;
        return which < std::size(kStock) ? &kStock[which] : nullptr;
    }
    const auto found = objects_.find(index);
    return found != objects_.end() ? std::get_if<GdiBrush>(&found->second) : nullptr;
}

GdiPen EmfPlayer::readPen(const EmfRecord& r) const
{
    GdiPen pen;
    // Style at 12, width's x at 16 (made non-negative), and colour at 24.
    pen.style = r.u32(12);
    pen.width = std::abs(r.i32(16));
    pen.color = colorOf(r.u32(24));
    return pen;
}

GdiPen EmfPlayer::readExtPen(const EmfRecord& r) const
{
    GdiPen pen;
    pen.style = r.u32(28);
    // A cosmetic pen is one device pixel wide whatever the page.
    pen.width = (pen.style & gdi::kPenGeometric) ? double(r.u32(32)) : 0;
    // A pen whose brush style is null becomes a null pen, and its other style bits are kept.
    if (r.u32(36) == gdi::kBrushNull)
        pen.style = (pen.style & ~gdi::kPenStyleMask) | gdi::kPenNull;
    pen.color = colorOf(r.u32(40));
    // At most 16 dash entries are read, and only for a user style.
    const std::uint32_t entries = std::min<std::uint32_t>(r.u32(48), 16);
    if ((pen.style & gdi::kPenStyleMask) == gdi::kPenUserStyle)
        for (std::uint32_t i = 0; i < entries; ++i)
            pen.userDashes.push_back(r.u32(52 + 4 * i));
    return pen;
}

GdiFont EmfPlayer::readFont(const EmfRecord& r) const
{
    GdiFont f;
    f.height = r.i32(12);
    f.width = r.i32(16);
    f.escapement = r.i32(20);
    f.weight = r.i32(28);
    f.italic = r.u8(32) != 0;
    f.underline = r.u8(33) != 0;
    f.strikeOut = r.u8(34) != 0;
    f.charset = r.u8(35);
    f.pitchAndFamily = r.u8(39);
    // The face: up to 32 UTF-16 units, ended by a zero where shorter.
    std::string face;
    // The face is the 64 bytes at offset 40, stored as XML text one character at a time.
    for (const TextChar& c : decodeUtf16(r.bytes(40, 64), false)) {
        if (c.code == 0)
            break;
        face += xmlOfChar(c.code);
    }
    f.face = face;
    return f;
}

std::optional<GdiBrush> EmfPlayer::readPatternBrush(const EmfRecord& r, bool monochrome) const
{
    // Both offsets are counted from the start of the record.
    const std::uint32_t offBmi = r.u32(16);
    const std::uint32_t cbBmi = r.u32(20);
    const std::uint32_t offBits = r.u32(24);
    const std::uint32_t cbBits = r.u32(28);
    std::optional<DibPicture> picture = dibPicture(r.bytes(offBmi, cbBmi), r.bytes(offBits, cbBits));
    if (!picture)
        return std::nullopt;
    auto pattern = std::make_shared<GdiPattern>();
    // Marked monochrome only when the mono-brush record and the decoded picture agree.
    pattern->monochrome = monochrome && picture->monochrome;
    pattern->picture = std::move(*picture);
    // The pattern sits behind a shared_ptr, so copies of this brush share one picture.
    return GdiBrush{gdi::kBrushDibPatternPt, graphics::clBlack, 0, pattern};
}

} // namespace metafile
