// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The drawing state a metafile changes as it plays, the same for both formats:
// selected objects, colours, modes, the current position, the clipping area,
// and the transform from logical coordinates to the drawing's, which each
// player keeps up to date from its own mapping records.

#include "engine/metafile/Affine.h"
#include "engine/metafile/GdiClip.h"
#include "engine/metafile/GdiObjects.h"

#include <cstdint>
#include <vector>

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
    DrawingPath path;      // the path being built (enhanced metafiles), drawing coordinates
    bool pathOpen = false; // between BeginPath and EndPath: shapes go into the path

    // The page: window and viewport in the mapping mode.
    std::uint32_t mapMode = gdi::kMapText;
    DrawingPoint windowOrigin;
    DrawingPoint windowExtent{1, 1};
    DrawingPoint viewportOrigin;
    DrawingPoint viewportExtent{1, 1};
    Affine world; // the world transform (enhanced metafiles)

    Affine toDrawing; // logical coordinates to the drawing's, as the player last set it
};

// RestoreDC: a negative level counts back from the last saved state, a
// positive one counts from the first (Windows metafiles only). Nothing happens
// for a level that was never saved.
inline void restoreSavedState(std::vector<GdiDeviceContext>& saved, GdiDeviceContext& dc, long level)
{
    std::size_t keep = 0;
    if (level < 0) {
        const std::size_t back = static_cast<std::size_t>(-level);
        if (back > saved.size())
            return;
        keep = saved.size() - back;
    } else if (level > 0 && static_cast<std::size_t>(level) <= saved.size()) {
        keep = static_cast<std::size_t>(level) - 1;
    } else {
        return;
    }
    dc = saved[keep];
    saved.resize(keep);
}

} // namespace metafile
