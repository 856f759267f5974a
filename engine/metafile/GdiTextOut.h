// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A text record drawn as both formats define it: the opaque rectangle filled
// with the background colour, the run clipped to the rectangle when asked, the
// characters placed (TextLayout.h), and the current position moved on when the
// alignment follows it.

#include "engine/metafile/GdiSvgPainter.h"
#include "engine/metafile/TextLayout.h"

#include <array>
#include <cstdint>
#include <optional>

namespace metafile {

struct TextOut {
    TextRecord record;
    std::uint32_t options = 0;                 // text-out options (opaque, clipped)
    std::optional<std::array<double, 4>> rect; // left, top, right, bottom, logical units
};

// Changes dc's current position only; the clipping area is as it was afterwards.
void drawTextOut(TextOut text, GdiDeviceContext& dc, GdiSvgPainter& painter);

} // namespace metafile
