// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The numbers both metafile formats share, because both record the same
// drawing calls: pen, brush and hatch styles, text alignment and text-out
// options, background and fill modes, mix modes, raster operations, mapping
// modes, region combinations, character sets and font families. Named as the
// published format documents name them.

#include <cstdint>

namespace metafile::gdi {

// Pen style: the dash style in the low nibble, then the end cap, the join and
// the pen type (cosmetic or geometric).
enum PenStyle : std::uint32_t {
    kPenSolid = 0,
    kPenDash = 1,
    kPenDot = 2,
    kPenDashDot = 3,
    kPenDashDotDot = 4,
    kPenNull = 5,
    kPenInsideFrame = 6,
    kPenUserStyle = 7,
    kPenAlternate = 8,
};
inline constexpr std::uint32_t kPenStyleMask = 0x0000000F;
inline constexpr int kPenEndCapShift = 8; // a nibble: round, square, flat
inline constexpr int kPenJoinShift = 12;  // a nibble: round, bevel, miter
inline constexpr std::uint32_t kPenGeometric = 0x00010000;
enum PenEndCap : int { kEndCapRound = 0, kEndCapSquare = 1, kEndCapFlat = 2 };
enum PenJoin : int { kJoinRound = 0, kJoinBevel = 1, kJoinMiter = 2 };

enum BrushStyle : std::uint32_t {
    kBrushSolid = 0,
    kBrushNull = 1,
    kBrushHatched = 2,
    kBrushPattern = 3,
    kBrushDibPattern = 5,
    kBrushDibPatternPt = 6,
};

enum HatchStyle : std::uint32_t {
    kHatchHorizontal = 0,
    kHatchVertical = 1,
    kHatchForwardDiagonal = 2, // top left to bottom right
    kHatchBackwardDiagonal = 3,
    kHatchCross = 4,
    kHatchDiagonalCross = 5,
};

// Text alignment: bit 0 follows the current position; bits 1-2 horizontal; bits 3-4 vertical.
inline constexpr std::uint32_t kTextUpdateCurrentPosition = 0x0001;
inline constexpr std::uint32_t kTextHorizontalMask = 0x0006;
inline constexpr std::uint32_t kTextLeft = 0x0000;
inline constexpr std::uint32_t kTextRight = 0x0002;
inline constexpr std::uint32_t kTextCenter = 0x0006;
inline constexpr std::uint32_t kTextVerticalMask = 0x0018;
inline constexpr std::uint32_t kTextTop = 0x0000;
inline constexpr std::uint32_t kTextBottom = 0x0008;
inline constexpr std::uint32_t kTextBaseline = 0x0018;

// Text-out options.
inline constexpr std::uint32_t kTextOutOpaque = 0x0002;
inline constexpr std::uint32_t kTextOutClipped = 0x0004;
inline constexpr std::uint32_t kTextOutGlyphIndex = 0x0010;
inline constexpr std::uint32_t kTextOutNoRect = 0x0100;
inline constexpr std::uint32_t kTextOutSmallChars = 0x0200;
inline constexpr std::uint32_t kTextOutPdy = 0x2000;

enum BackgroundMode : std::uint32_t { kTransparent = 1, kOpaque = 2 };
enum PolyFillMode : std::uint32_t { kAlternate = 1, kWinding = 2 };

// Mix modes (how a pen or brush meets what is already drawn).
enum MixMode : std::uint32_t {
    kMixBlack = 1,
    kMixNot = 6,
    kMixXorPen = 7,
    kMixMaskPen = 9,
    kMixNop = 11,
    kMixCopyPen = 13,
    kMixMergePen = 15,
    kMixWhite = 16,
};

// Raster operations of the bitmap and pattern records.
inline constexpr std::uint32_t kRopBlackness = 0x00000042;
inline constexpr std::uint32_t kRopWhiteness = 0x00FF0062;
inline constexpr std::uint32_t kRopSrcCopy = 0x00CC0020;
inline constexpr std::uint32_t kRopSrcPaint = 0x00EE0086;  // source OR destination
inline constexpr std::uint32_t kRopSrcAnd = 0x008800C6;    // source AND destination
inline constexpr std::uint32_t kRopSrcInvert = 0x00660046; // source XOR destination
inline constexpr std::uint32_t kRopDstInvert = 0x00550009;
inline constexpr std::uint32_t kRopPatCopy = 0x00F00021;
inline constexpr std::uint32_t kRopPatInvert = 0x005A0049; // pattern XOR destination
inline constexpr std::uint32_t kRopPatAnd = 0x00A000C9;    // pattern AND destination
inline constexpr std::uint32_t kRopPatOr = 0x00FA0089;     // pattern OR destination
inline constexpr std::uint32_t kRopNop = 0x00AA0029; // destination unchanged

enum MapMode : std::uint32_t {
    kMapText = 1,
    kMapLoMetric = 2,
    kMapHiMetric = 3,
    kMapLoEnglish = 4,
    kMapHiEnglish = 5,
    kMapTwips = 6,
    kMapIsotropic = 7,
    kMapAnisotropic = 8,
};

enum RegionMode : std::uint32_t { kRegionAnd = 1, kRegionOr = 2, kRegionXor = 3, kRegionDiff = 4, kRegionCopy = 5 };

enum ArcDirection : std::uint32_t { kCounterClockwise = 1, kClockwise = 2 };

// Character sets.
inline constexpr std::uint8_t kCharsetAnsi = 0;
inline constexpr std::uint8_t kCharsetDefault = 1;
inline constexpr std::uint8_t kCharsetSymbol = 2;
inline constexpr std::uint8_t kCharsetShiftJis = 128;
inline constexpr std::uint8_t kCharsetHangul = 129;
inline constexpr std::uint8_t kCharsetGb2312 = 134;
inline constexpr std::uint8_t kCharsetChineseBig5 = 136;
inline constexpr std::uint8_t kCharsetOem = 255;

// The font family in the high nibble of pitch-and-family.
inline constexpr int kFamilyShift = 4;
inline constexpr int kFamilyRoman = 1;  // serif
inline constexpr int kFamilySwiss = 2;  // sans serif
inline constexpr int kFamilyModern = 3; // fixed pitch

} // namespace metafile::gdi
