// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/tiff/TiffWriter.h"

#include "engine/tiff/TiffError.h"

#include <algorithm>
#include <array>
#include <limits>

namespace tiffile {

namespace {

constexpr std::array<std::uint8_t, 65536> kZeros{};
constexpr std::uint64_t kOpen = std::numeric_limits<std::uint64_t>::max();
// Unused bytes between values that still let the directories after the data
// move (writers align values to 2, 4 or 8 bytes).
constexpr std::uint64_t kAlignmentGap = 7;

// A run of adjacent old blocks that are encoded again: their space.
struct Stretch {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    std::size_t first = 0; // its blocks in placed_: [first, last)
    std::size_t last = 0;
};

// The bytes after a stretch, up to the next one (or the end of the file):
// directories, values and image data that stays as it is.
struct Region {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    bool moves = false;     // it follows the end of the stretch before it
    std::int64_t shift = 0; // where it went, less where it was
};

struct Placed {
    const NewBlock* block = nullptr;
    std::uint64_t oldOffset = 0;
    std::uint64_t newOffset = 0;
    std::uint64_t byteCount = 0; // the data, or more where it takes a stretch's free end
    bool atEnd = false;          // did not fit its stretch: written after everything else
};

void appendZeros(std::vector<std::span<const std::uint8_t>>& pieces, std::uint64_t count)
{
    while (count > 0) {
        const std::size_t take = std::size_t(std::min<std::uint64_t>(count, kZeros.size()));
        pieces.emplace_back(kZeros.data(), take);
        count -= take;
    }
}

FieldPatch patchOf(const ByteOrder& order, std::uint64_t at, int bytes, std::uint64_t value)
{
    if (bytes < 8 && value >= (std::uint64_t(1) << (8 * bytes)))
        refuse(graphics::ErrorCode::TiffOffsetTooLarge);
    FieldPatch patch;
    patch.at = at;
    patch.size = bytes;
    order.put(patch.bytes.data(), value, bytes);
    return patch;
}

FieldPatch valuePatch(const ByteOrder& order, const Entry& entry, std::size_t index, std::uint64_t value)
{
    return patchOf(order, entry.valueAt + index * std::uint64_t(entry.typeBytes), entry.typeBytes, value);
}

// Compressions whose readers stop at the end of the compressed data (or when
// the block's pixels are complete), so that zeros after it in the byte count
// are never read.
bool ignoresTrailingBytes(std::uint16_t scheme)
{
    return scheme != compression::None && scheme != compression::Jbig;
}

class Placement {
  public:
    Placement(const std::vector<std::uint8_t>& file, const Structure& structure, const std::vector<TiffPage>& pages,
              const std::vector<NewBlock>& blocks, PlacedFile& out)
        : file_(file), structure_(structure), pages_(pages), blocks_(blocks), out_(out)
    {
    }

    void place()
    {
        out_.patches.clear();
        out_.pieces.clear();
        if (blocks_.empty()) {
            out_.pieces.emplace_back(file_);
            return;
        }
        collect();
        // Only the regions after the last one that stays may move: a region
        // that stays cannot be pushed, so nothing before it may grow into it.
        bool after = true;
        for (std::size_t r = regions_.size(); r-- > 0;) {
            regions_[r].moves = after && canMove(regions_[r]);
            after = regions_[r].moves;
        }
        pack();
        if (!structure_.bigTiff && end_ > 0xFFFFFFFFu)
            refuse(graphics::ErrorCode::TiffOffsetTooLarge);
        writeOffsets();
        writePieces();
    }

  private:
    void collect()
    {
        placed_.reserve(blocks_.size());
        isNew_.resize(pages_.size());
        for (std::size_t p = 0; p < pages_.size(); ++p)
            isNew_[p].assign(pages_[p].blocks.size(), false);
        for (const NewBlock& block : blocks_) {
            isNew_[block.page][block.block] = true;
            if (block.data.empty())
                refuse(graphics::ErrorCode::TiffCannotEncode);
            placed_.push_back({&block, pages_[block.page].blocks[block.block].offset, 0, block.data.size()});
        }
        std::sort(placed_.begin(), placed_.end(),
                  [](const Placed& a, const Placed& b) { return a.oldOffset < b.oldOffset; });
        for (std::size_t i = 0; i < placed_.size(); ++i) {
            const Placed& p = placed_[i];
            const std::uint64_t bytes = pages_[p.block->page].blocks[p.block->block].bytes;
            if (!stretches_.empty() && stretches_.back().end == p.oldOffset) {
                stretches_.back().end += bytes;
                stretches_.back().last = i + 1;
            } else {
                stretches_.push_back({p.oldOffset, p.oldOffset + bytes, i, i + 1});
            }
        }
        for (std::size_t s = 0; s < stretches_.size(); ++s)
            regions_.push_back({stretches_[s].end, s + 1 < stretches_.size() ? stretches_[s + 1].begin : file_.size()});
    }

    // Whether a region is directories, their values and image data we know
    // every pointer to (a few bytes of alignment aside), with nothing in it
    // whose content may hold offsets we cannot follow.
    bool canMove(const Region& region) const
    {
        for (std::uint64_t point : structure_.unmovable)
            if (point >= region.begin && point < region.end)
                return false;
        std::vector<Range> covered;
        for (const Range& range : structure_.known)
            if (range.begin < region.end && range.end > region.begin)
                covered.push_back(range);
        for (const TiffPage& page : pages_)
            for (const Block& block : page.blocks)
                if (block.offset >= region.begin && block.offset < region.end)
                    covered.push_back({block.offset, block.offset + block.bytes});
        std::sort(covered.begin(), covered.end(), [](const Range& a, const Range& b) { return a.begin < b.begin; });
        std::uint64_t reached = region.begin;
        for (const Range& range : covered) {
            if (range.begin > reached + kAlignmentGap)
                return false;
            reached = std::max(reached, range.end);
        }
        return region.end <= reached + kAlignmentGap;
    }

    // Each stretch's blocks from where the stretch now begins, in their order.
    // A stretch followed by a region that moves grows and shrinks as its
    // blocks need; one followed by a region that stays ends where it did, its
    // last block taking the free end, and a block that does not fit goes to
    // the end of the file.
    void pack()
    {
        std::uint64_t cursor = stretches_.front().begin;
        for (std::size_t s = 0; s < stretches_.size(); ++s) {
            const Stretch& stretch = stretches_[s];
            Region& region = regions_[s];
            const std::uint64_t limit = region.moves ? kOpen : region.begin;
            std::size_t lastInside = SIZE_MAX;
            for (std::size_t i = stretch.first; i < stretch.last; ++i) {
                Placed& p = placed_[i];
                if (p.byteCount > limit - cursor) {
                    p.atEnd = true;
                    continue;
                }
                p.newOffset = cursor;
                cursor += p.byteCount;
                lastInside = i;
            }
            if (!region.moves) {
                if (lastInside != SIZE_MAX &&
                    ignoresTrailingBytes(pages_[placed_[lastInside].block->page].compression)) {
                    placed_[lastInside].byteCount += region.begin - cursor;
                    cursor = region.begin;
                }
                cursor = region.begin;
            }
            region.shift = std::int64_t(cursor) - std::int64_t(region.begin);
            cursor += region.end - region.begin;
        }
        for (Placed& p : placed_) {
            if (!p.atEnd)
                continue;
            p.newOffset = cursor;
            cursor += p.byteCount;
        }
        end_ = cursor;
    }

    // Where a byte of the old file is in the new one (not inside a stretch).
    std::uint64_t moved(std::uint64_t at) const
    {
        for (const Region& region : regions_)
            if (at >= region.begin && at < region.end)
                return std::uint64_t(std::int64_t(at) + region.shift);
        return at; // before the first stretch, or past the end of the file
    }

    void writeOffsets()
    {
        const ByteOrder& order = structure_.order;
        std::vector<FieldPatch>& patches = out_.patches;
        for (const Pointer& pointer : structure_.pointers)
            if (moved(pointer.target) != pointer.target)
                patches.push_back(patchOf(order, pointer.at, pointer.bytes, moved(pointer.target)));
        for (std::size_t p = 0; p < pages_.size(); ++p)
            for (std::size_t b = 0; b < pages_[p].blocks.size(); ++b) {
                const std::uint64_t offset = pages_[p].blocks[b].offset;
                if (!isNew_[p][b] && moved(offset) != offset)
                    patches.push_back(valuePatch(order, pages_[p].offsets, b, moved(offset)));
            }
        for (const Placed& p : placed_) {
            const TiffPage& page = pages_[p.block->page];
            patches.push_back(valuePatch(order, page.offsets, p.block->block, p.newOffset));
            patches.push_back(valuePatch(order, page.byteCounts, p.block->block, p.byteCount));
        }
        std::sort(patches.begin(), patches.end(), [](const FieldPatch& a, const FieldPatch& b) { return a.at < b.at; });
    }

    // The file's bytes [begin, end), with the patched fields among them.
    void appendFile(std::uint64_t begin, std::uint64_t end)
    {
        auto patch = std::lower_bound(out_.patches.begin(), out_.patches.end(), begin,
                                      [](const FieldPatch& p, std::uint64_t at) { return p.at < at; });
        const std::span<const std::uint8_t> whole(file_);
        for (; patch != out_.patches.end() && patch->at < end; ++patch) {
            if (patch->at > begin)
                out_.pieces.push_back(whole.subspan(std::size_t(begin), std::size_t(patch->at - begin)));
            out_.pieces.emplace_back(patch->bytes.data(), std::size_t(patch->size));
            begin = patch->at + std::uint64_t(patch->size);
        }
        if (end > begin)
            out_.pieces.push_back(whole.subspan(std::size_t(begin), std::size_t(end - begin)));
    }

    void appendBlock(const Placed& p, std::uint64_t& written)
    {
        appendZeros(out_.pieces, p.newOffset - written);
        out_.pieces.emplace_back(p.block->data.data(), p.block->data.size());
        appendZeros(out_.pieces, p.byteCount - p.block->data.size());
        written = p.newOffset + p.byteCount;
    }

    // The file from front to back: what lies before the first stretch; each
    // stretch's blocks, with zeros where they leave space, and the region
    // after it; then the blocks that went to the end.
    void writePieces()
    {
        appendFile(0, stretches_.front().begin);
        std::uint64_t written = stretches_.front().begin;
        for (std::size_t s = 0; s < stretches_.size(); ++s) {
            for (std::size_t i = stretches_[s].first; i < stretches_[s].last; ++i)
                if (!placed_[i].atEnd)
                    appendBlock(placed_[i], written);
            const Region& region = regions_[s];
            const std::uint64_t regionAt = std::uint64_t(std::int64_t(region.begin) + region.shift);
            appendZeros(out_.pieces, regionAt - written);
            appendFile(region.begin, region.end);
            written = regionAt + (region.end - region.begin);
        }
        for (const Placed& p : placed_)
            if (p.atEnd)
                appendBlock(p, written);
    }

    const std::vector<std::uint8_t>& file_;
    const Structure& structure_;
    const std::vector<TiffPage>& pages_;
    const std::vector<NewBlock>& blocks_;
    PlacedFile& out_;
    std::vector<Placed> placed_;
    std::vector<Stretch> stretches_;
    std::vector<Region> regions_;          // regions_[s] follows stretches_[s]
    std::vector<std::vector<bool>> isNew_; // [page][block]: encoded again
    std::uint64_t end_ = 0;
};

} // namespace

void placeBlocks(const std::vector<std::uint8_t>& file, const Structure& structure, const std::vector<TiffPage>& pages,
                 const std::vector<NewBlock>& blocks, PlacedFile& placed)
{
    Placement(file, structure, pages, blocks, placed).place();
}

} // namespace tiffile
