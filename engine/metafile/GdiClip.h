// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The clipping area of a device context, in the drawing's coordinates. Most
// clipping is made of boxes (IntersectClipRect, ExcludeClipRect, regions of
// rectangles): such an area is kept exactly, as a set of boxes that do not
// overlap, however many records built it. An area with a figure that is no
// box (a clip path, a turned page) becomes a link of a chain: the figure's
// inside, within the area before it. Copies share their areas, so a saved and
// restored state names the same area again, and the SVG writes it once.

#include "engine/metafile/DrawingPath.h"
#include "engine/metafile/GdiConstants.h"

#include <memory>
#include <string>
#include <vector>

namespace metafile {

struct ClipArea {
    std::shared_ptr<const ClipArea> within; // the area this one lies inside; null: everything
    bool exact = false;                     // the area is the union of boxes (else of outline's inside)
    std::vector<DrawingBox> boxes;
    DrawingPath outline;
    bool evenOdd = false;
    int depth = 1;             // links in the chain, this one included
    mutable std::string svgId; // given by the painter when first used
};

class GdiClip {
  public:
    // Nothing clipped (or only the meta area, see setMeta).
    bool active() const { return area_ != nullptr; }
    const std::shared_ptr<const ClipArea>& area() const { return area_; }

    void reset() { area_ = meta_; }
    // Combines the area with the inside of an outline as a region operation
    // does. `everything` is a box holding the whole drawing (for complements).
    void combine(gdi::RegionMode mode, const DrawingPath& outline, bool evenOdd, const DrawingBox& everything);
    // The same with a region of boxes, kept exact where the area is exact.
    void combineBoxes(gdi::RegionMode mode, std::vector<DrawingBox> boxes, const DrawingBox& everything);
    void intersectBox(const DrawingBox& box);
    void excludeBox(const DrawingBox& box, const DrawingBox& everything);
    void offset(double dx, double dy);
    // The current area becomes the meta area: it keeps clipping, and resetting
    // the clip returns to it.
    void setMeta() { meta_ = area_; }

  private:
    void pushLink(DrawingPath outline, bool evenOdd, std::shared_ptr<const ClipArea> within);
    void pushBoxes(std::vector<DrawingBox> boxes, std::shared_ptr<const ClipArea> within);
    // The area as boxes and what they lie within: false when it is no box area.
    bool asBoxes(const DrawingBox& everything, std::vector<DrawingBox>& boxes,
                 std::shared_ptr<const ClipArea>& within) const;

    std::shared_ptr<const ClipArea> meta_;
    std::shared_ptr<const ClipArea> area_;
};

// Box sets that do not overlap, and what the region operations make of them.
namespace boxes {
std::vector<DrawingBox> intersect(const std::vector<DrawingBox>& a, const std::vector<DrawingBox>& b);
std::vector<DrawingBox> subtract(const std::vector<DrawingBox>& a, const std::vector<DrawingBox>& b);
std::vector<DrawingBox> unite(const std::vector<DrawingBox>& a, const std::vector<DrawingBox>& b);
// Overlapping boxes made into a set that does not overlap.
std::vector<DrawingBox> disjoint(const std::vector<DrawingBox>& any);
} // namespace boxes

} // namespace metafile
