// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The record functions of a Windows metafile (the high byte counts the fixed
// parameters), named as the metafile format names them. The numbers both
// formats share are in GdiConstants.h.

#include <cstdint>

namespace metafile::wmf {

// Each record names its kind with one of these words, read at byte 4, after the record's 32-bit
// size in words. kEof ends playing wherever it appears. The player also reads the high byte as a
// count of fixed words: for kDibBitBlt, 0x0940 gives 9.
enum Function : std::uint16_t {
    kEof = 0x0000,
    kSaveDc = 0x001E,
    kRealizePalette = 0x0035,
    kCreatePalette = 0x00F7,
    kSetBkMode = 0x0102,
    kSetMapMode = 0x0103,
    kSetRop2 = 0x0104,
    kSetPolyFillMode = 0x0106,
    kSetTextCharExtra = 0x0108,
    kRestoreDc = 0x0127,
    kInvertRegion = 0x012A,
    kPaintRegion = 0x012B,
    kSelectClipRegion = 0x012C,
    kSelectObject = 0x012D,
    kSetTextAlign = 0x012E,
    kDibCreatePatternBrush = 0x0142,
    kDeleteObject = 0x01F0,
    kCreatePatternBrush = 0x01F9,
    kSetBkColor = 0x0201,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kSetViewportOrg = 0x020D,
    kSetViewportExt = 0x020E,
    kOffsetWindowOrg = 0x020F,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kOffsetClipRgn = 0x0220,
    kFillRegion = 0x0228,
    kCreatePenIndirect = 0x02FA,
    kCreateFontIndirect = 0x02FB,
    kCreateBrushIndirect = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kScaleWindowExt = 0x0410,
    kExcludeClipRect = 0x0415,
    kIntersectClipRect = 0x0416,
    kEllipse = 0x0418,
    kRectangle = 0x041B,
    kSetPixel = 0x041F,
    kFrameRegion = 0x0429,
    kTextOut = 0x0521,
    kPolyPolygon = 0x0538,
    kRoundRect = 0x061C,
    kPatBlt = 0x061D,
    kEscape = 0x0626,
    kCreateRegion = 0x06FF,
    kArc = 0x0817,
    kPie = 0x081A,
    kChord = 0x0830,
    kBitBlt = 0x0922,
    kDibBitBlt = 0x0940,
    kExtTextOut = 0x0A32,
    kStretchBlt = 0x0B23,
    kDibStretchBlt = 0x0B41,
    kSetDibToDev = 0x0D33,
    kStretchDib = 0x0F43,
};

// Records that create an object in the object table.
constexpr bool createsObject(std::uint16_t function)
{
    // Every record in this list fills an object-table slot even when the player cannot use the
    // object. A record that is too short for its kind must still take its slot, so that later
    // object indexes keep matching the writer's.
    switch (function) {
    case kCreatePalette:
    case kCreatePatternBrush:
    case kDibCreatePatternBrush:
    case kCreatePenIndirect:
    case kCreateFontIndirect:
    case kCreateBrushIndirect:
    case kCreateRegion:
        return true;
    default:
        return false;
    }
}

// Records that put something on the picture.
constexpr bool draws(std::uint16_t function)
{
    // This list tells the header reader when the set-up records end. A window set before the first
    // of these records is taken as the picture's size.
    switch (function) {
    case kLineTo:
    case kRectangle:
    case kRoundRect:
    case kEllipse:
    case kPolygon:
    case kPolyline:
    case kPolyPolygon:
    case kArc:
    case kPie:
    case kChord:
    case kSetPixel:
    // PatBlt counts as drawing even though it takes no pen or brush object: it fills with the
    // selected brush through a raster operation.
    case kPatBlt:
    case kTextOut:
    case kExtTextOut:
    case kBitBlt:
    case kStretchBlt:
    case kDibBitBlt:
    case kDibStretchBlt:
    case kStretchDib:
    case kSetDibToDev:
    // All four region records draw, including inverting. Selecting a clip region does not appear
    // here because it only changes state.
    case kFillRegion:
    case kFrameRegion:
    case kPaintRegion:
    case kInvertRegion:
        return true;
    default:
        return false;
    }
}

} // namespace metafile::wmf
