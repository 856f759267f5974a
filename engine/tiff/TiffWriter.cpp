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

struct Stretch {
    std::uint64_t begin = 0;
    std::uint64_t end = 0; // kOpen: grows as far as its blocks need
    std::size_t lastPlaced = SIZE_MAX;
};

struct Placed {
    const NewBlock* block = nullptr;
    std::uint64_t oldOffset = 0;
    std::uint64_t newOffset = 0;
    std::uint64_t byteCount = 0; // the data, or more where it takes a stretch's free end
};

void appendZeros(std::vector<std::span<const std::uint8_t>>& pieces, std::uint64_t count)
{
    while (count > 0) {
        const std::size_t take = std::size_t(std::min<std::uint64_t>(count, kZeros.size()));
        pieces.emplace_back(kZeros.data(), take);
        count -= take;
    }
}

void store(std::vector<std::uint8_t>& file, const ByteOrder& order, std::size_t at, int bytes, std::uint64_t value)
{
    if (bytes < 8 && value >= (std::uint64_t(1) << (8 * bytes)))
        refuse(Problem::OffsetTooLarge);
    order.put(&file[at], value, bytes);
}

void storeValue(std::vector<std::uint8_t>& file, const ByteOrder& order, const Entry& entry, std::size_t index,
                std::uint64_t value)
{
    store(file, order, entry.valueAt + index * std::size_t(entry.typeBytes), entry.typeBytes, value);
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
    Placement(std::vector<std::uint8_t>& file, const Structure& structure, const std::vector<TiffPage>& pages,
              const std::vector<NewBlock>& blocks)
        : file_(file), structure_(structure), pages_(pages), blocks_(blocks)
    {
    }

    std::vector<std::span<const std::uint8_t>> place()
    {
        if (blocks_.empty())
            return {std::span<const std::uint8_t>(file_)};
        collect();
        tailBegin_ = stretches_.back().end;
        tailMoves_ = tailCanMove();
        if (tailMoves_)
            stretches_.back().end = kOpen;
        else
            stretches_.push_back({file_.size(), kOpen});
        pack();
        shift_ = tailMoves_ ? std::int64_t(cursor_) - std::int64_t(tailBegin_) : 0;
        const std::uint64_t newSize =
            tailMoves_ ? file_.size() + shift_ : std::max<std::uint64_t>(file_.size(), cursor_);
        if (!structure_.bigTiff && newSize > 0xFFFFFFFFu)
            refuse(Problem::OffsetTooLarge);
        writeOffsets();
        return pieces();
    }

  private:
    void collect()
    {
        placed_.reserve(blocks_.size());
        for (const NewBlock& block : blocks_) {
            if (block.data.empty())
                refuse(Problem::Library, "a block was encoded to nothing");
            placed_.push_back({&block, pages_[block.page].blocks[block.block].offset, 0, block.data.size()});
        }
        std::sort(placed_.begin(), placed_.end(),
                  [](const Placed& a, const Placed& b) { return a.oldOffset < b.oldOffset; });
        for (const Placed& p : placed_) {
            const std::uint64_t bytes = pages_[p.block->page].blocks[p.block->block].bytes;
            if (!stretches_.empty() && stretches_.back().end == p.oldOffset)
                stretches_.back().end += bytes;
            else
                stretches_.push_back({p.oldOffset, p.oldOffset + bytes});
        }
    }

    // Whether everything after the last stretch is directories, their values
    // and image data we know every pointer to (a few bytes of alignment aside).
    bool tailCanMove() const
    {
        for (std::uint64_t point : structure_.unmovable)
            if (point >= tailBegin_)
                return false;
        std::vector<Range> covered;
        for (const Range& range : structure_.known)
            if (range.end > tailBegin_)
                covered.push_back(range);
        for (const TiffPage& page : pages_)
            for (const Block& block : page.blocks)
                if (block.offset >= tailBegin_)
                    covered.push_back({block.offset, block.offset + block.bytes});
        std::sort(covered.begin(), covered.end(), [](const Range& a, const Range& b) { return a.begin < b.begin; });
        std::uint64_t reached = tailBegin_;
        for (const Range& range : covered) {
            if (range.begin > reached + kAlignmentGap)
                return false;
            reached = std::max(reached, range.end);
        }
        return file_.size() <= reached + kAlignmentGap;
    }

    void pack()
    {
        std::size_t s = 0;
        cursor_ = stretches_[0].begin;
        for (std::size_t i = 0; i < placed_.size(); ++i) {
            Placed& p = placed_[i];
            while (p.byteCount > stretches_[s].end - cursor_) {
                ++s;
                cursor_ = stretches_[s].begin;
            }
            p.newOffset = cursor_;
            cursor_ += p.byteCount;
            stretches_[s].lastPlaced = i;
        }
        for (const Stretch& stretch : stretches_) {
            if (stretch.end == kOpen || stretch.lastPlaced == SIZE_MAX)
                continue;
            Placed& last = placed_[stretch.lastPlaced];
            if (ignoresTrailingBytes(pages_[last.block->page].compression))
                last.byteCount = stretch.end - last.newOffset;
        }
    }

    std::uint64_t moved(std::uint64_t target) const
    {
        return tailMoves_ && target >= tailBegin_ ? std::uint64_t(std::int64_t(target) + shift_) : target;
    }

    void writeOffsets()
    {
        const ByteOrder& order = structure_.order;
        if (shift_ != 0) {
            for (const Pointer& pointer : structure_.pointers)
                if (pointer.target >= tailBegin_)
                    store(file_, order, pointer.at, pointer.bytes, moved(pointer.target));
            for (std::size_t p = 0; p < pages_.size(); ++p)
                for (std::size_t b = 0; b < pages_[p].blocks.size(); ++b)
                    if (pages_[p].blocks[b].offset >= tailBegin_)
                        storeValue(file_, order, pages_[p].offsets, b, moved(pages_[p].blocks[b].offset));
        }
        for (const Placed& p : placed_) {
            const TiffPage& page = pages_[p.block->page];
            storeValue(file_, order, page.offsets, p.block->block, p.newOffset);
            storeValue(file_, order, page.byteCounts, p.block->block, p.byteCount);
        }
    }

    // The file from front to back: kept bytes between the stretches, each
    // stretch's blocks with zeros in the space they leave, then the rest.
    std::vector<std::span<const std::uint8_t>> pieces() const
    {
        std::vector<std::span<const std::uint8_t>> out;
        const std::span<const std::uint8_t> whole(file_);
        std::uint64_t at = 0; // in the old file, up to the tail
        std::uint64_t written = 0;
        std::size_t next = 0;
        for (const Stretch& stretch : stretches_) {
            const std::uint64_t begin = std::min<std::uint64_t>(stretch.begin, tailMoves_ ? tailBegin_ : file_.size());
            if (begin > at)
                out.push_back(whole.subspan(std::size_t(at), std::size_t(begin - at)));
            written += begin > at ? begin - at : 0;
            at = std::max(at, begin);
            written = std::max(written, begin);
            while (next < placed_.size() && (stretch.end == kOpen || placed_[next].newOffset < stretch.end)) {
                const Placed& p = placed_[next];
                appendZeros(out, p.newOffset - written);
                out.emplace_back(p.block->data.data(), p.block->data.size());
                appendZeros(out, p.byteCount - p.block->data.size());
                written = p.newOffset + p.byteCount;
                ++next;
            }
            if (stretch.end != kOpen) {
                appendZeros(out, stretch.end - written);
                written = at = stretch.end;
            }
        }
        if (tailMoves_ && tailBegin_ < file_.size())
            out.push_back(whole.subspan(std::size_t(tailBegin_)));
        return out;
    }

    std::vector<std::uint8_t>& file_;
    const Structure& structure_;
    const std::vector<TiffPage>& pages_;
    const std::vector<NewBlock>& blocks_;
    std::vector<Placed> placed_;
    std::vector<Stretch> stretches_;
    std::uint64_t tailBegin_ = 0;
    bool tailMoves_ = false;
    std::uint64_t cursor_ = 0;
    std::int64_t shift_ = 0;
};

} // namespace

std::vector<std::span<const std::uint8_t>> placeBlocks(std::vector<std::uint8_t>& file, const Structure& structure,
                                                       const std::vector<TiffPage>& pages,
                                                       const std::vector<NewBlock>& blocks)
{
    return Placement(file, structure, pages, blocks).place();
}

} // namespace tiffile
