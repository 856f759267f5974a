#pragma once
// The drawing state a metafile changes as it plays, the same for both formats:
// selected objects, colours, modes, the current position, the clipping area,
// and the transform from logical coordinates to the drawing's, which each
// player keeps up to date from its own mapping records.

#include "engine/metafile/Affine.h"
#include "engine/metafile/GdiClip.h"
#include "engine/metafile/GdiObjects.h"

#include <cstdint>

namespace metafile {

struct GdiDeviceContext {
    GdiPen pen;
    GdiBrush brush;
    GdiFont font;
    graphics::TColor textColor = graphics::clBlack;
    graphics::TColor backColor = graphics::clWhite;
    std::uint32_t backMode = gdi::kOpaque;
    std::uint32_t textAlign = gdi::kTextLeft | gdi::kTextTop;
    std::uint32_t polyFillMode = gdi::kAlternate;
    std::uint32_t mixMode = gdi::kMixCopyPen;
    std::uint32_t arcDirection = gdi::kCounterClockwise;
    double miterLimit = 10;
    double textCharExtra = 0; // logical units added to every character's advance
    DrawingPoint position;    // the current position, logical units
    DrawingPoint brushOrigin; // device units
    GdiClip clip;

    // The page: window and viewport in the mapping mode.
    std::uint32_t mapMode = gdi::kMapText;
    DrawingPoint windowOrigin;
    DrawingPoint windowExtent{1, 1};
    DrawingPoint viewportOrigin;
    DrawingPoint viewportExtent{1, 1};
    Affine world; // the world transform (enhanced metafiles)

    Affine toDrawing; // logical coordinates to the drawing's, as the player last set it
};

} // namespace metafile
