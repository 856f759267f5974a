#include "engine/metafile/GdiClip.h"

#include <algorithm>
#include <vector>

namespace metafile {

namespace {

DrawingPath boxOutline(const DrawingBox& b)
{
    DrawingPath p;
    p.box(b);
    return p;
}

DrawingBox normalised(DrawingBox b)
{
    if (b.x0 > b.x1)
        std::swap(b.x0, b.x1);
    if (b.y0 > b.y1)
        std::swap(b.y0, b.y1);
    return b;
}

} // namespace

void GdiClip::push(DrawingPath outline, bool evenOdd, std::optional<DrawingBox> box,
                   std::shared_ptr<const ClipArea> within)
{
    auto area = std::make_shared<ClipArea>();
    area->within = std::move(within);
    area->outline = std::move(outline);
    area->evenOdd = evenOdd;
    area->box = box;
    area_ = std::move(area);
}

void GdiClip::combine(gdi::RegionMode mode, const DrawingPath& outline, bool evenOdd, const DrawingBox& everything)
{
    switch (mode) {
    case gdi::kRegionCopy:
        push(outline, evenOdd, std::nullopt, meta_);
        break;
    case gdi::kRegionAnd:
        push(outline, evenOdd, std::nullopt, area_);
        break;
    case gdi::kRegionDiff: {
        // Inside everything and outside the outline: the two outlines filled even-odd.
        DrawingPath complement = boxOutline(everything);
        complement.append(outline);
        push(std::move(complement), true, std::nullopt, area_);
        break;
    }
    case gdi::kRegionOr:
        if (area_ == meta_)
            return; // the union with everything left open is everything
        {
            DrawingPath both = area_->outline;
            both.append(outline);
            push(std::move(both), area_->evenOdd && evenOdd, std::nullopt, area_->within);
        }
        break;
    case gdi::kRegionXor: {
        // Where exactly one of them lies: both outlines filled even-odd (exact
        // for areas whose own figures do not overlap).
        DrawingPath both = area_ == meta_ ? boxOutline(everything) : area_->outline;
        both.append(outline);
        push(std::move(both), true, std::nullopt, area_ == meta_ ? meta_ : area_->within);
        break;
    }
    }
}

void GdiClip::intersectBox(const DrawingBox& given)
{
    const DrawingBox box = normalised(given);
    if (area_ && area_ != meta_ && area_->box) {
        // Two boxes meet in a box: one link instead of two.
        const DrawingBox& old = *area_->box;
        DrawingBox both{std::max(old.x0, box.x0), std::max(old.y0, box.y0), std::min(old.x1, box.x1),
                        std::min(old.y1, box.y1)};
        both.x1 = std::max(both.x0, both.x1);
        both.y1 = std::max(both.y0, both.y1);
        push(boxOutline(both), false, both, area_->within);
        return;
    }
    push(boxOutline(box), false, box, area_);
}

void GdiClip::excludeBox(const DrawingBox& box, const DrawingBox& everything)
{
    combine(gdi::kRegionDiff, boxOutline(normalised(box)), false, everything);
}

void GdiClip::offset(double dx, double dy)
{
    std::vector<std::shared_ptr<const ClipArea>> own;
    for (auto a = area_; a && a != meta_; a = a->within)
        own.push_back(a);
    area_ = meta_;
    const Affine shift = Affine::translation(dx, dy);
    for (auto it = own.rbegin(); it != own.rend(); ++it) {
        DrawingPath moved = (*it)->outline;
        moved.transform(shift);
        std::optional<DrawingBox> box = (*it)->box;
        if (box)
            *box = {box->x0 + dx, box->y0 + dy, box->x1 + dx, box->y1 + dy};
        push(std::move(moved), (*it)->evenOdd, box, area_);
    }
}

} // namespace metafile
