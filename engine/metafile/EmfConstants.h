// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The record types of an enhanced metafile and the numbers only it uses
// (stock objects, graphics modes, world transform modes, point types), named
// as the format document names them. The numbers it shares with the Windows
// metafile are in GdiConstants.h.

#include <cstdint>

namespace metafile::emf {

// The 32-bit type that opens each record. EmfPlayer::play and its handlers switch on these values.
// Where a number has no name here, no handler matches it by name. Only the values matter, not the
// order in which they are listed.
enum RecordType : std::uint32_t {
    kHeader = 1,
    kPolyBezier = 2,
    kPolygon = 3,
    kPolyline = 4,
    kPolyBezierTo = 5,
    kPolylineTo = 6,
    kPolyPolyline = 7,
    kPolyPolygon = 8,
    kSetWindowExtEx = 9,
    kSetWindowOrgEx = 10,
    kSetViewportExtEx = 11,
    kSetViewportOrgEx = 12,
    kSetBrushOrgEx = 13,
    // play stops walking records when it meets this type.
    kEof = 14,
    kSetPixelV = 15,
    kSetMapMode = 17,
    kSetBkMode = 18,
    kSetPolyFillMode = 19,
    kSetRop2 = 20,
    kSetTextAlign = 22,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kOffsetClipRgn = 26,
    kMoveToEx = 27,
    kSetMetaRgn = 28,
    kExcludeClipRect = 29,
    kIntersectClipRect = 30,
    kScaleViewportExtEx = 31,
    kScaleWindowExtEx = 32,
    kSaveDc = 33,
    kRestoreDc = 34,
    kSetWorldTransform = 35,
    kModifyWorldTransform = 36,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrushIndirect = 39,
    kDeleteObject = 40,
    kAngleArc = 41,
    kEllipse = 42,
    kRectangle = 43,
    kRoundRect = 44,
    kArc = 45,
    kChord = 46,
    kPie = 47,
    kCreatePalette = 49,
    kLineTo = 54,
    kArcTo = 55,
    kPolyDraw = 56,
    kSetArcDirection = 57,
    kSetMiterLimit = 58,
    kBeginPath = 59,
    kEndPath = 60,
    kCloseFigure = 61,
    kFillPath = 62,
    kStrokeAndFillPath = 63,
    kStrokePath = 64,
    kFlattenPath = 65,
    kWidenPath = 66,
    kSelectClipPath = 67,
    kAbortPath = 68,
    kComment = 70,
    kFillRgn = 71,
    kFrameRgn = 72,
    kInvertRgn = 73,
    kPaintRgn = 74,
    kExtSelectClipRgn = 75,
    kBitBlt = 76,
    kStretchBlt = 77,
    kMaskBlt = 78,
    kPlgBlt = 79,
    kSetDiBitsToDevice = 80,
    kStretchDiBits = 81,
    kExtCreateFontIndirectW = 82,
    kExtTextOutA = 83,
    kExtTextOutW = 84,
    kPolyBezier16 = 85,
    kPolygon16 = 86,
    kPolyline16 = 87,
    kPolyBezierTo16 = 88,
    kPolylineTo16 = 89,
    kPolyPolyline16 = 90,
    kPolyPolygon16 = 91,
    kPolyDraw16 = 92,
    kCreateMonoBrush = 93,
    kCreateDibPatternBrushPt = 94,
    kExtCreatePen = 95,
    kPolyTextOutA = 96,
    kPolyTextOutW = 97,
    kCreateColorSpace = 99,
    kCreateColorSpaceW = 122,
    kSmallTextOut = 108,
    kAlphaBlend = 114,
    kTransparentBlt = 116,
    kGradientFill = 118,
};

// Stock objects: an object index with the high bit set.
inline constexpr std::uint32_t kStockObject = 0x80000000;
// The index left after kStockObject is masked off. Example: selecting 0x80000007 picks kBlackPen.
// Number 9 has no name here, so selecting it finds no stock object in EmfPlayer.
enum StockObject : std::uint32_t {
    kWhiteBrush = 0,
    kLightGrayBrush = 1,
    kGrayBrush = 2,
    kDarkGrayBrush = 3,
    kBlackBrush = 4,
    kNullBrush = 5,
    kWhitePen = 6,
    kBlackPen = 7,
    kNullPen = 8,
    kOemFixedFont = 10,
    kAnsiFixedFont = 11,
    kAnsiVarFont = 12,
    kSystemFont = 13,
    kDeviceDefaultFont = 14,
    kDefaultPalette = 15,
    kSystemFixedFont = 16,
    kDefaultGuiFont = 17,
    // EmfPlayer's stockObject gives these the white brush and the black pen.
    kDcBrush = 18,
    kDcPen = 19,
};

enum GraphicsMode : std::uint32_t { kCompatible = 1, kAdvanced = 2 };

// setWorldTransform uses these. kLeftMultiply applies the record's matrix before the current world
// transform, kRightMultiply after it, kSet replaces the transform, and kIdentity resets it with no
// matrix.
enum WorldTransformMode : std::uint32_t { kIdentity = 1, kLeftMultiply = 2, kRightMultiply = 3, kSet = 4 };

// The point types of PolyDraw.
inline constexpr std::uint8_t kPointCloseFigure = 0x01;
inline constexpr std::uint8_t kPointLineTo = 0x02;
inline constexpr std::uint8_t kPointBezierTo = 0x04;
// This value is the two bits of LineTo and BezierTo together, so a point type cannot be told apart
// by testing single bits.
inline constexpr std::uint8_t kPointMoveTo = 0x06;

// Two rectangle modes, one shaded horizontally and one vertically, and one mode of triangles.
enum GradientMode : std::uint32_t { kGradientRectH = 0, kGradientRectV = 1, kGradientTriangle = 2 };

// A mono brush's and the alpha blend's constants.
inline constexpr std::uint8_t kAlphaOfSource = 0x01;

} // namespace metafile::emf
