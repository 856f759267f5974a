// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The drawing state a Windows metafile changes as it plays: selected objects,
// colours, modes, the logical window and the current position.

#include "engine/graphics/Color.h"

#include <cstdint>
#include <string>
#include <variant>

namespace metafile {

struct WmfPen {
    std::uint16_t style = 0; // PS_SOLID; low nibble the dash style, then end cap and join bits
    double width = 0;        // logical units; 0 is one device pixel
    graphics::TColor color = graphics::clBlack;
};

struct WmfBrush {
    std::uint16_t style = 0; // BS_SOLID
    graphics::TColor color = graphics::clWhite;
    std::uint16_t hatch = 0;
};

struct WmfFont {
    std::int16_t height = 0;     // < 0 character height, > 0 cell height, 0 default
    std::int16_t escapement = 0; // tenths of a degree, counter-clockwise
    std::int16_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t charset = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string face; // UTF-8
};

// Objects that draw nothing themselves (palettes, regions, pattern brushes we cannot
// show) still take a slot in the object table.
struct WmfOtherObject {};

using WmfObject = std::variant<WmfOtherObject, WmfPen, WmfBrush, WmfFont>;

struct WmfDeviceContext {
    WmfPen pen;
    WmfBrush brush;
    WmfFont font;
    graphics::TColor textColor = graphics::clBlack;
    graphics::TColor backColor = graphics::clWhite;
    std::uint16_t backMode = 2;     // OPAQUE
    std::uint16_t textAlign = 0;    // TA_TOP | TA_LEFT
    std::uint16_t polyFillMode = 1; // ALTERNATE
    double windowX = 0;
    double windowY = 0;
    double windowWidth = 1;
    double windowHeight = 1;
    double positionX = 0;
    double positionY = 0;
};

} // namespace metafile
