// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The numbers a Windows metafile speaks in: record functions, pen, brush and hatch
// styles, text alignment, text-out options, modes, raster operations, character
// sets and font families, named as the metafile format names them.

#include <cstdint>

namespace metafile::wmf {

// Record functions played here (the high byte counts the fixed parameters).
enum Function : std::uint16_t {
    kEof = 0x0000,
    kSaveDc = 0x001E,
    kCreatePalette = 0x00F7,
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
};

// Pen style: the dash style in the low nibble, then the end cap and the join.
enum PenStyle : std::uint16_t {
    kPenSolid = 0,
    kPenDash = 1,
    kPenDot = 2,
    kPenDashDot = 3,
    kPenDashDotDot = 4,
    kPenNull = 5,
};
inline constexpr std::uint16_t kPenStyleMask = 0x000F;
inline constexpr int kPenEndCapShift = 8; // a nibble: round, square, flat
inline constexpr int kPenJoinShift = 12;  // a nibble: round, bevel, miter
enum PenEndCap : int { kEndCapRound = 0, kEndCapSquare = 1, kEndCapFlat = 2 };
enum PenJoin : int { kJoinRound = 0, kJoinBevel = 1, kJoinMiter = 2 };

enum BrushStyle : std::uint16_t { kBrushSolid = 0, kBrushNull = 1, kBrushHatched = 2 };

enum HatchStyle : std::uint16_t {
    kHatchHorizontal = 0,
    kHatchVertical = 1,
    kHatchForwardDiagonal = 2, // top left to bottom right
    kHatchBackwardDiagonal = 3,
    kHatchCross = 4,
    kHatchDiagonalCross = 5,
};

// Text alignment: bit 0 follows the current position; bits 1-2 horizontal; bits 3-4 vertical.
inline constexpr std::uint16_t kTextUpdateCurrentPosition = 0x0001;
inline constexpr std::uint16_t kTextHorizontalMask = 0x0006;
inline constexpr std::uint16_t kTextRight = 0x0002;
inline constexpr std::uint16_t kTextCenter = 0x0006;
inline constexpr std::uint16_t kTextVerticalMask = 0x0018;
inline constexpr std::uint16_t kTextTop = 0x0000;
inline constexpr std::uint16_t kTextBottom = 0x0008;

// ExtTextOut options.
inline constexpr std::uint16_t kTextOutOpaque = 0x0002;
inline constexpr std::uint16_t kTextOutClipped = 0x0004;

enum BackgroundMode : std::uint16_t { kTransparent = 1, kOpaque = 2 };
enum PolyFillMode : std::uint16_t { kAlternate = 1, kWinding = 2 };

// Raster operations of PatBlt that draw without a brush.
inline constexpr std::uint32_t kRopBlackness = 0x00000042;
inline constexpr std::uint32_t kRopWhiteness = 0x00FF0062;

// Character sets written with two bytes per character where needed.
inline constexpr std::uint8_t kCharsetShiftJis = 128;
inline constexpr std::uint8_t kCharsetHangul = 129;
inline constexpr std::uint8_t kCharsetGb2312 = 134;
inline constexpr std::uint8_t kCharsetChineseBig5 = 136;

// The font family in the high nibble of pitch-and-family.
inline constexpr int kFamilyShift = 4;
inline constexpr int kFamilyRoman = 1;  // serif
inline constexpr int kFamilyModern = 3; // fixed pitch

} // namespace metafile::wmf
