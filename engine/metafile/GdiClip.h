#pragma once
// The clipping area of a device context, in the drawing's coordinates: the
// intersection of a chain of areas, each the union of the figures of one
// outline. Copies share their links, so a saved and restored state names the
// same area again, and the SVG writes each area's clip path once.

#include "engine/metafile/DrawingPath.h"
#include "engine/metafile/GdiConstants.h"

#include <memory>
#include <optional>
#include <string>

namespace metafile {

struct ClipArea {
    std::shared_ptr<const ClipArea> within; // the area this one lies inside; null: everything
    DrawingPath outline;
    bool evenOdd = false;
    std::optional<DrawingBox> box; // the outline when it is one axis-parallel box
    mutable std::string svgId;     // given by the painter when first used
};

class GdiClip {
  public:
    // Nothing clipped (or only the meta area, see setMeta).
    bool active() const { return area_ != nullptr; }
    const std::shared_ptr<const ClipArea>& area() const { return area_; }

    void reset() { area_ = meta_; }
    // Combines the area with an outline as a region operation does.
    // `everything` is a box holding the whole drawing (for the complement).
    void combine(gdi::RegionMode mode, const DrawingPath& outline, bool evenOdd, const DrawingBox& everything);
    void intersectBox(const DrawingBox& box);
    void excludeBox(const DrawingBox& box, const DrawingBox& everything);
    void offset(double dx, double dy);
    // The current area becomes the meta area: it keeps clipping, and resetting
    // the clip returns to it.
    void setMeta() { meta_ = area_; }

  private:
    void push(DrawingPath outline, bool evenOdd, std::optional<DrawingBox> box, std::shared_ptr<const ClipArea> within);

    std::shared_ptr<const ClipArea> meta_;
    std::shared_ptr<const ClipArea> area_;
};

} // namespace metafile
