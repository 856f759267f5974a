// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/GdiTextOut.h"

#include <utility>

namespace metafile {

namespace {

// The rectangle's outline in the drawing: a box where the page keeps its axes.
DrawingPath rectangleOutline(const Affine& t, const std::array<double, 4>& r, std::optional<DrawingBox>& box)
{
    // The corners a, b, c, d run round the rectangle in order; when the transform keeps the axes,
    // a and c are opposite corners, so those two alone give the box.
    const DrawingPoint a = t.apply(r[0], r[1]);
    const DrawingPoint b = t.apply(r[2], r[1]);
    const DrawingPoint c = t.apply(r[2], r[3]);
    const DrawingPoint d = t.apply(r[0], r[3]);
    if (t.keepsAxes())
        box = DrawingBox{a.x, a.y, c.x, c.y};
    DrawingPath path;
    path.polygon({a, b, c, d}, true);
    return path;
}

} // namespace

void drawTextOut(TextOut text, GdiDeviceContext& dc, GdiSvgPainter& painter)
{
    const bool followsPosition = dc.textAlign & gdi::kTextUpdateCurrentPosition;
    if (followsPosition)
        text.record.reference = dc.position;

    // The clip is saved here and restored at the end, so the clipped option narrows it only for
    // this one run and the caller sees it unchanged.
    const GdiClip before = dc.clip;
    if (text.rect) {
        std::optional<DrawingBox> box;
        const DrawingPath outline = rectangleOutline(dc.toDrawing, *text.rect, box);
        if (text.options & gdi::kTextOutOpaque)
            painter.fillWith(outline, dc.backColor);
        if (text.options & gdi::kTextOutClipped) {
            // A rectangle that stays a box intersects directly; one that is rotated or sheared
            // goes through the general region combine with its outline.
            if (box)
                dc.clip.intersectBox(*box);
            else
                dc.clip.combine(gdi::kRegionAnd, outline, false, {});
        }
    }
    if (!text.record.chars.empty()) {
        const TextPlacement placed = layoutText(text.record, dc, painter.grid());
        painter.text(placed.run);
        // The position moves by the layout's advance only when characters were laid out.
        if (followsPosition)
            dc.position = {dc.position.x + placed.advance.x, dc.position.y + placed.advance.y};
    }
    dc.clip = before;
}

} // namespace metafile
