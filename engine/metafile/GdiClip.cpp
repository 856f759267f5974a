// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/GdiClip.h"

#include <algorithm>

namespace metafile {

namespace {

// Beyond these an operation is passed over: the area stays as it was (wider
// than asked) rather than grow without bound.
constexpr std::size_t kMaxBoxes = 20000;
constexpr int kMaxDepth = 32;

// Swaps the corners so that x0 <= x1 and y0 <= y1. For example, {5, 0, 1, 3} becomes {1, 0, 5, 3}.
DrawingBox normalised(DrawingBox b)
{
    if (b.x0 > b.x1)
        std::swap(b.x0, b.x1);
    if (b.y0 > b.y1)
        std::swap(b.y0, b.y1);
    return b;
}

bool isEmpty(const DrawingBox& b)
{
    // A box with zero or negative width or height counts as empty. For example, {0, 0, 0, 5} is
    // empty, and so is an inverted box that was never normalised.
    return !(b.x1 > b.x0 && b.y1 > b.y0);
}

bool overlap(const DrawingBox& a, const DrawingBox& b)
{
    // The comparisons are strict, so boxes that only touch along an edge do not overlap, and
    // subtractOne then keeps such a box whole.
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// a without cut: up to four boxes (above, below, left, right of the cut).
void subtractOne(const DrawingBox& a, const DrawingBox& cut, std::vector<DrawingBox>& out)
{
    if (!overlap(a, cut)) {
        out.push_back(a);
        return;
    }
    // The bands above and below the cut span a's full width. The left and right pieces are limited
    // to the rows the two boxes share, so no pieces overlap. For example, a = {0,0,10,10} and cut
    // = {4,4,6,6} give {0,0,10,4}, {0,6,10,10}, {0,4,4,6} and {6,4,10,6}.
    if (cut.y0 > a.y0)
        out.push_back({a.x0, a.y0, a.x1, cut.y0});
    if (cut.y1 < a.y1)
        out.push_back({a.x0, cut.y1, a.x1, a.y1});
    const double y0 = std::max(a.y0, cut.y0);
    const double y1 = std::min(a.y1, cut.y1);
    if (cut.x0 > a.x0)
        out.push_back({a.x0, y0, cut.x0, y1});
    if (cut.x1 < a.x1)
        out.push_back({cut.x1, y0, a.x1, y1});
}

DrawingPath outlineOf(const std::vector<DrawingBox>& boxes)
{
    DrawingPath p;
    for (const DrawingBox& b : boxes)
        p.box(b);
    return p;
}

} // namespace

namespace boxes {

std::vector<DrawingBox> intersect(const std::vector<DrawingBox>& a, const std::vector<DrawingBox>& b)
{
    std::vector<DrawingBox> out;
    // Clips every pair, so the work grows as |a| times |b|. If neither input set overlaps itself,
    // the results do not overlap either, because two different pairs cut disjoint parts.
    for (const DrawingBox& x : a)
        for (const DrawingBox& y : b) {
            const DrawingBox both{std::max(x.x0, y.x0), std::max(x.y0, y.y0), std::min(x.x1, y.x1),
                                  std::min(x.y1, y.y1)};
            if (!isEmpty(both))
                out.push_back(both);
        }
    return out;
}

std::vector<DrawingBox> subtract(const std::vector<DrawingBox>& a, const std::vector<DrawingBox>& b)
{
    std::vector<DrawingBox> result = a;
    // Each box of b is cut from every piece left by the cuts before it. Once the pieces pass
    // kMaxBoxes, the remaining cuts are skipped and the result is left wider than exact.
    for (const DrawingBox& cut : b) {
        std::vector<DrawingBox> next;
        for (const DrawingBox& r : result)
            subtractOne(r, cut, next);
        result = std::move(next);
        if (result.size() > kMaxBoxes)
            break;
    }
    return result;
}

std::vector<DrawingBox> disjoint(const std::vector<DrawingBox>& any)
{
    std::vector<DrawingBox> result;
    for (const DrawingBox& b : any) {
        const DrawingBox n = normalised(b);
        // Boxes that are empty after normalising add nothing.
        if (isEmpty(n))
            continue;
        // Only the parts of the new box that the kept boxes do not already cover are added, so the
        // result never overlaps itself.
        const std::vector<DrawingBox> added = subtract({n}, result);
        result.insert(result.end(), added.begin(), added.end());
        if (result.size() > kMaxBoxes)
            break;
    }
    return result;
}

std::vector<DrawingBox> unite(const std::vector<DrawingBox>& a, const std::vector<DrawingBox>& b)
{
    std::vector<DrawingBox> result = a;
    // Expects a not to overlap itself. b is first made disjoint, then only the parts of b outside
    // a are appended, so the union stays free of overlaps.
    const std::vector<DrawingBox> added = subtract(disjoint(b), a);
    result.insert(result.end(), added.begin(), added.end());
    return result;
}

} // namespace boxes

void GdiClip::pushLink(DrawingPath outline, bool evenOdd, std::shared_ptr<const ClipArea> within)
{
    // Depth counts the links down to the meta area. With no area inside (null), the new link has
    // depth 1.
    const int depth = within ? within->depth + 1 : 1;
    // A link past kMaxDepth is dropped, and area_ keeps its current, wider area.
    if (depth > kMaxDepth)
        return;
    auto area = std::make_shared<ClipArea>();
    area->within = std::move(within);
    area->outline = std::move(outline);
    area->evenOdd = evenOdd;
    area->depth = depth;
    // The current area is replaced rather than changed. Copies saved elsewhere keep pointing at
    // the old area, which stays alive through their shared pointers.
    area_ = std::move(area);
}

void GdiClip::pushBoxes(std::vector<DrawingBox> boxes, std::shared_ptr<const ClipArea> within)
{
    // A set with more than kMaxBoxes boxes is dropped, and area_ stays as it was.
    if (boxes.size() > kMaxBoxes)
        return;
    auto area = std::make_shared<ClipArea>();
    // The depth is read here, before within is moved into the new area.
    area->depth = within ? within->depth + 1 : 1;
    area->within = std::move(within);
    area->exact = true;
    area->boxes = std::move(boxes);
    area_ = std::move(area);
}

bool GdiClip::asBoxes(const DrawingBox& everything, std::vector<DrawingBox>& boxes,
                      std::shared_ptr<const ClipArea>& within) const
{
    // The meta area, or no clipping at all when both pointers are null, is treated as the single
    // box `everything`, lying inside meta_.
    if (area_ == meta_) {
        boxes = {normalised(everything)};
        within = meta_;
        return true;
    }
    // A link with an outline cannot be written as boxes, so callers fall back to pushLink.
    if (!area_->exact)
        return false;
    boxes = area_->boxes;
    within = area_->within;
    return true;
}

void GdiClip::intersectBox(const DrawingBox& box)
{
    const DrawingBox b = normalised(box);
    std::vector<DrawingBox> current;
    std::shared_ptr<const ClipArea> within;
    // With nothing clipped, current is {b} itself, so the intersection is simply b.
    if (asBoxes(b, current, within))
        pushBoxes(boxes::intersect(current, {b}), within);
    else
        pushLink(outlineOf({b}), false, area_);
}

void GdiClip::excludeBox(const DrawingBox& box, const DrawingBox& everything)
{
    // Excluding a box is a difference with a one-box region.
    combineBoxes(gdi::kRegionDiff, {box}, everything);
}

void GdiClip::combineBoxes(gdi::RegionMode mode, std::vector<DrawingBox> given, const DrawingBox& everything)
{
    // Inverted and overlapping input boxes are normalised and made disjoint before any mode uses
    // them.
    given = boxes::disjoint(given);
    if (mode == gdi::kRegionCopy) {
        pushBoxes(std::move(given), meta_);
        return;
    }
    std::vector<DrawingBox> current;
    std::shared_ptr<const ClipArea> within;
    // AND and DIFF only shrink the boxes, so the result can stay inside the same `within`. A union
    // or XOR can reach outside the links under the boxes, so those modes stay as boxes only when
    // nothing but the meta area lies below.
    if (asBoxes(everything, current, within) && (within == meta_ || mode == gdi::kRegionAnd || mode == gdi::kRegionDiff)) {
        switch (mode) {
        case gdi::kRegionAnd:
            pushBoxes(boxes::intersect(current, given), within);
            return;
        case gdi::kRegionDiff:
            pushBoxes(boxes::subtract(current, given), within);
            return;
        case gdi::kRegionOr:
            pushBoxes(boxes::unite(current, given), within);
            return;
        case gdi::kRegionXor:
            pushBoxes(boxes::unite(boxes::subtract(current, given), boxes::subtract(given, current)), within);
            return;
        // An unknown mode leaves the area unchanged.
        default:
            return;
        }
    }
    // A non-box area, or a union or XOR over a chain, goes through the outline path.
    combine(mode, outlineOf(given), false, everything);
}

void GdiClip::combine(gdi::RegionMode mode, const DrawingPath& outline, bool evenOdd, const DrawingBox& everything)
{
    switch (mode) {
    case gdi::kRegionCopy:
        // COPY drops the current area and starts a new link directly inside the meta area.
        pushLink(outline, evenOdd, meta_);
        break;
    case gdi::kRegionAnd:
        // An intersection is the outline's inside, placed within the current area.
        pushLink(outline, evenOdd, area_);
        break;
    case gdi::kRegionDiff: {
        // Inside everything and outside the outline: the two outlines filled even-odd.
        DrawingPath complement = outlineOf({normalised(everything)});
        complement.append(outline);
        // The even-odd rule is forced here whatever evenOdd says, so the outline cuts a hole in
        // the `everything` box.
        pushLink(std::move(complement), true, area_);
        break;
    }
    case gdi::kRegionOr: {
        if (area_ == meta_)
            return; // the union with everything left open is everything
        // The union is one path holding both figures, placed inside the current area's parent. It
        // is filled non-zero unless both the current link and the outline are even-odd.
        DrawingPath both = area_->exact ? outlineOf(area_->boxes) : area_->outline;
        both.append(outline);
        pushLink(std::move(both), !area_->exact && area_->evenOdd && evenOdd, area_->within);
        break;
    }
    case gdi::kRegionXor: {
        // Where exactly one of them lies: both outlines filled even-odd (exact
        // for areas whose own figures do not overlap).
        DrawingPath both = area_ == meta_   ? outlineOf({normalised(everything)})
                           : area_->exact ? outlineOf(area_->boxes)
                                          : area_->outline;
        both.append(outline);
        // A meta area has no parent link to go inside, so the result lies in meta_ itself.
        pushLink(std::move(both), true, area_ == meta_ ? meta_ : area_->within);
        break;
    }
    }
}

void GdiClip::offset(double dx, double dy)
{
    std::vector<std::shared_ptr<const ClipArea>> own;
    // Collects the links above the meta area, newest first. The meta area itself is not moved.
    for (auto a = area_; a && a != meta_; a = a->within)
        own.push_back(a);
    area_ = meta_;
    const Affine shift = Affine::translation(dx, dy);
    // Rebuilds oldest first, so each moved link lies inside the one moved just before it, and
    // depths are counted again.
    for (auto it = own.rbegin(); it != own.rend(); ++it) {
        const ClipArea& a = **it;
        if (a.exact) {
            std::vector<DrawingBox> moved = a.boxes;
            for (DrawingBox& b : moved)
                b = {b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy};
            pushBoxes(std::move(moved), area_);
        } else {
            DrawingPath moved = a.outline;
            moved.transform(shift);
            pushLink(std::move(moved), a.evenOdd, area_);
        }
    }
}

} // namespace metafile
