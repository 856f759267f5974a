// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The drawing objects both metafile formats create and select: pens, brushes
// and fonts, with what they say in the metafile's own units. Objects that draw
// nothing themselves (palettes, regions kept elsewhere, colour spaces) still
// take a slot of the object table.

#include "engine/graphics/Color.h"
#include "engine/metafile/DibFile.h"
#include "engine/metafile/GdiConstants.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace metafile {

struct GdiPen {
    std::uint32_t style = gdi::kPenSolid; // dash style, end cap, join and type bits
    double width = 0;                     // logical units; 0 (or a cosmetic pen) is one device pixel
    graphics::TColor color = graphics::clBlack;
    std::vector<double> userDashes; // a user style's dash and gap lengths, logical units
};

// A brush's pattern: a packed device-independent bitmap tiled from the brush
// origin. A monochrome one takes the text colour for 0 bits and the background
// colour for 1 bits at the time it fills.
struct GdiPattern {
    DibPicture picture;
    bool monochrome = false;
};

struct GdiBrush {
    std::uint32_t style = gdi::kBrushSolid;
    graphics::TColor color = graphics::clWhite;
    std::uint32_t hatch = 0;
    std::shared_ptr<const GdiPattern> pattern; // kBrushPattern, kBrushDibPattern(Pt)
};

struct GdiFont {
    double height = 0;     // logical units: < 0 character height, > 0 cell height, 0 a default
    double width = 0;      // logical units: average character width, 0 the font's own
    double escapement = 0; // tenths of a degree, counter-clockwise
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t charset = gdi::kCharsetAnsi;
    std::uint8_t pitchAndFamily = 0;
    std::string face; // UTF-8
};

struct GdiOtherObject {};

// A region as a list of boxes in logical units (for the Windows metafile; the
// enhanced metafile gives its regions with each record that uses one).
struct GdiRegion {
    std::vector<double> boxes; // left, top, right, bottom, ...
};

using GdiObject = std::variant<GdiOtherObject, GdiPen, GdiBrush, GdiFont, GdiRegion>;

} // namespace metafile
