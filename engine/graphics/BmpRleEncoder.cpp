// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/graphics/BmpRleEncoder.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>

// The shortest stream is a shortest path over the positions between pixels, in
// stream order. From a position inside a row the stream may go on with an
// encoded run (any length up to 255 that the pixels allow) or an absolute run
// (3 to 255 pixels), neither over a hole; a stretch of holes is skipped from
// its start (end of line, deltas, end of bitmap); the end of a row needs an end
// of line. Runs and
// absolute runs are found in constant time per position with sliding-window
// minima, so a row costs time linear in its width.
//
// Rows form blocks that no skip crosses (every row when nothing may stay
// unwritten); each block is solved on its own, so memory follows the block.

namespace graphics {

namespace {

using Cost = std::int64_t;
constexpr Cost kUnreached = std::numeric_limits<Cost>::max() / 4;
constexpr int kMaxCount = 255; // pixels of one run, one absolute run, one delta step

std::uint32_t pixelAt(BmpEncoding encoding, const std::uint8_t* row, int x)
{
    switch (encoding) {
    case BmpEncoding::Rle4:
        return (x % 2 == 0) ? (row[x / 2] >> 4) : (row[x / 2] & 0x0Fu);
    case BmpEncoding::Rle8:
        return row[x];
    default:
        return row[3 * x] | (std::uint32_t(row[3 * x + 1]) << 8) | (std::uint32_t(row[3 * x + 2]) << 16);
    }
}

// The bitmap seen in stream order: row r counted from the bottom.
class StreamPixels {
  public:
    StreamPixels(const Bitmap& bitmap, BmpEncoding encoding, const std::vector<bool>* skipped)
        : bitmap_(bitmap), encoding_(encoding),
          skipped_(skipped != nullptr && skipped->size() == std::size_t(bitmap.width()) * std::size_t(bitmap.height())
                       ? skipped
                       : nullptr)
    {
    }

    int width() const { return bitmap_.width(); }
    int height() const { return bitmap_.height(); }
    BmpEncoding encoding() const { return encoding_; }
    const std::uint8_t* row(int r) const { return bitmap_.row(height() - 1 - r).data(); }
    std::uint32_t value(int r, int x) const { return pixelAt(encoding_, row(r), x); }

    // A hole: a pixel the file left unwritten that still reads as such.
    bool isHole(int r, int x) const
    {
        return skipped_ != nullptr &&
               (*skipped_)[std::size_t(height() - 1 - r) * std::size_t(width()) + std::size_t(x)] && value(r, x) == 0;
    }

  private:
    const Bitmap& bitmap_;
    BmpEncoding encoding_;
    const std::vector<bool>* skipped_;
};

// Bytes of the codes, per encoding.
struct Costs {
    BmpEncoding encoding;

    Cost run() const { return encoding == BmpEncoding::Rle24 ? 4 : 2; }
    Cost absolute(int n) const
    {
        switch (encoding) {
        case BmpEncoding::Rle4:
            return 2 + 2 * ((n + 3) / 4);
        case BmpEncoding::Rle8:
            return 2 + n + (n & 1);
        default:
            return 2 + 3 * Cost(n) + (n & 1);
        }
    }
    // absolute(y - x) = key(x) + offset(y, x mod groups): the minimum over x of
    // one residue class is then a sliding-window minimum of key.
    int groups() const { return encoding == BmpEncoding::Rle4 ? 4 : 2; }
    Cost key(int x) const
    {
        switch (encoding) {
        case BmpEncoding::Rle4:
            return -2 * Cost(x / 4);
        case BmpEncoding::Rle8:
            return -Cost(x);
        default:
            return -3 * Cost(x);
        }
    }
    Cost offset(int y, int residue) const
    {
        switch (encoding) {
        case BmpEncoding::Rle4:
            return 2 + 2 * Cost((y - residue + 3) / 4);
        case BmpEncoding::Rle8:
            return Cost(y) + 2 + ((y - residue) & 1);
        default:
            return 3 * Cost(y) + 2 + ((y - residue) & 1);
        }
    }
};

// Minimum of values pushed with rising indices, over a window whose left end
// only moves right.
class MinWindow {
  public:
    void reset(std::size_t capacity)
    {
        index_.resize(capacity);
        value_.resize(capacity);
        head_ = tail_ = 0;
    }
    void push(int index, Cost value)
    {
        while (tail_ > head_ && value_[tail_ - 1] >= value)
            --tail_;
        index_[tail_] = index;
        value_[tail_] = value;
        ++tail_;
    }
    void dropBefore(int index)
    {
        while (head_ < tail_ && index_[head_] < index)
            ++head_;
    }
    bool empty() const { return head_ == tail_; }
    int minIndex() const { return index_[head_]; }
    Cost minValue() const { return value_[head_]; }

  private:
    std::vector<int> index_;
    std::vector<Cost> value_;
    std::size_t head_ = 0;
    std::size_t tail_ = 0;
};

// How to move the cursor from (r, x) to (r2, x2) over unwritten pixels: ends
// of line first, then deltas of at most 255 right and 255 up each.
struct SkipPlan {
    Cost bytes = kUnreached;
    int endsOfLine = 0;
    int deltas = 0;
    int right = 0; // in all, over the deltas
    int up = 0;
};

int stepsFor(int distance)
{
    return (distance + kMaxCount - 1) / kMaxCount;
}

SkipPlan planSkip(int r, int x, int r2, int x2)
{
    SkipPlan best;
    const auto consider = [&best](int endsOfLine, int deltas, int right, int up) {
        const Cost bytes = 2 * Cost(endsOfLine) + 4 * Cost(deltas);
        if (bytes < best.bytes)
            best = {bytes, endsOfLine, deltas, right, up};
    };
    if (r2 == r) {
        consider(0, stepsFor(x2 - x), x2 - x, 0);
        return best;
    }
    if (x2 >= x) // straight there
        consider(0, std::max(stepsFor(x2 - x), stepsFor(r2 - r)), x2 - x, r2 - r);
    // An end of line, then rows by more ends of line or by deltas.
    const int rows = r2 - r - 1;
    const int fewest = stepsFor(x2);
    for (const int deltas : {fewest, std::max(fewest, rows / kMaxCount), std::max(fewest, stepsFor(rows))}) {
        const int lines = std::max(0, rows - kMaxCount * deltas);
        consider(1 + lines, deltas, x2, rows - lines);
    }
    return best;
}

class StreamWriter {
  public:
    StreamWriter(const StreamPixels& pixels, std::vector<std::uint8_t>& out) : pixels_(pixels), out_(out) {}

    // count (1..255) pixels from (r, x) on; RLE4 alternates the two nibbles.
    void run(int r, int x, int count)
    {
        const std::uint32_t value = pixels_.value(r, x);
        out_.push_back(static_cast<std::uint8_t>(count));
        switch (pixels_.encoding()) {
        case BmpEncoding::Rle4: {
            const std::uint32_t second = count > 1 ? pixels_.value(r, x + 1) : value;
            out_.push_back(static_cast<std::uint8_t>((value << 4) | second));
            break;
        }
        case BmpEncoding::Rle8:
            out_.push_back(static_cast<std::uint8_t>(value));
            break;
        default:
            out_.insert(out_.end(), {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                     static_cast<std::uint8_t>(value >> 16)});
            break;
        }
    }

    // Pixels [x, x + count) of row r as they are, count 3..255, padded to a
    // whole number of 16-bit words.
    void absolute(int r, int x, int count)
    {
        out_.push_back(0);
        out_.push_back(static_cast<std::uint8_t>(count));
        const std::size_t start = out_.size();
        const std::uint8_t* row = pixels_.row(r);
        switch (pixels_.encoding()) {
        case BmpEncoding::Rle4:
            for (int k = 0; k < count; k += 2) {
                const std::uint32_t hi = pixels_.value(r, x + k);
                const std::uint32_t lo = k + 1 < count ? pixels_.value(r, x + k + 1) : 0;
                out_.push_back(static_cast<std::uint8_t>((hi << 4) | lo));
            }
            break;
        case BmpEncoding::Rle8:
            out_.insert(out_.end(), row + x, row + x + count);
            break;
        default:
            out_.insert(out_.end(), row + 3 * x, row + 3 * (x + count));
            break;
        }
        if ((out_.size() - start) % 2 != 0)
            out_.push_back(0);
    }

    void endOfLine() { escape(0); }
    void endOfBitmap() { escape(1); }

    void skip(const SkipPlan& plan)
    {
        for (int k = 0; k < plan.endsOfLine; ++k)
            endOfLine();
        int right = plan.right;
        int up = plan.up;
        for (int k = 0; k < plan.deltas; ++k) {
            const int dx = std::min(right, kMaxCount);
            const int dy = std::min(up, kMaxCount);
            escape(2);
            out_.push_back(static_cast<std::uint8_t>(dx));
            out_.push_back(static_cast<std::uint8_t>(dy));
            right -= dx;
            up -= dy;
        }
    }

  private:
    void escape(std::uint8_t code)
    {
        out_.push_back(0);
        out_.push_back(code);
    }

    const StreamPixels& pixels_;
    std::vector<std::uint8_t>& out_;
};

enum class Step : std::uint8_t { None, Run, Absolute, EndOfLine, Skip };

// The shortest encoding of rows [first, end) that no skip enters or leaves,
// starting at the beginning of row `first`.
class BlockEncoder {
  public:
    BlockEncoder(const StreamPixels& pixels, int first, int end)
        : pixels_(pixels), costs_{pixels.encoding()}, first_(first), end_(end), width_(pixels.width()),
          last_(end == pixels.height())
    {
    }

    void encode(StreamWriter& out)
    {
        const std::size_t nodes = std::size_t(end_ - first_) * std::size_t(width_ + 1);
        cost_.assign(nodes, kUnreached);
        step_.assign(nodes, Step::None);
        from_.assign(nodes, 0);
        cost_[node(first_, 0)] = 0;
        for (int r = first_; r < end_; ++r)
            solveRow(r);

        // The way out: an end of line, or for the last rows an end of bitmap.
        // Holes up to the end are left by ending the bitmap at their start.
        const std::uint32_t exit = last_ && open_ ? node(open_->first, open_->second) : node(end_ - 1, width_);
        emitPathTo(exit, out);
        if (last_)
            out.endOfBitmap();
        else
            out.endOfLine();
    }

  private:
    std::uint32_t node(int r, int x) const
    {
        return static_cast<std::uint32_t>(std::size_t(r - first_) * std::size_t(width_ + 1) + std::size_t(x));
    }
    int rowOf(std::uint32_t n) const { return first_ + static_cast<int>(n / std::uint32_t(width_ + 1)); }
    int columnOf(std::uint32_t n) const { return static_cast<int>(n % std::uint32_t(width_ + 1)); }

    void relax(std::uint32_t to, Cost cost, Step step, std::uint32_t from)
    {
        if (cost < cost_[to]) {
            cost_[to] = cost;
            step_[to] = step;
            from_[to] = from;
        }
    }

    void solveRow(int r)
    {
        if (r > first_)
            relax(node(r, 0), cost_[node(r - 1, width_)] + 2, Step::EndOfLine, node(r - 1, width_));
        runs_.reset(std::size_t(width_) + 1);
        for (MinWindow& w : absolutes_)
            w.reset(std::size_t(width_) + 1);
        const bool rle4 = pixels_.encoding() == BmpEncoding::Rle4;
        int patternStart = 0; // pixels [patternStart, y) can be one encoded run (ignoring its length)
        int afterHole = 0;    // no code starts before this: it would write a hole
        for (int y = 0; y <= width_; ++y) {
            const std::uint32_t here = node(r, y);
            if (y > 0) {
                const int i = y - 1;
                if (rle4 ? (i - patternStart >= 2 && pixels_.value(r, i) != pixels_.value(r, i - 2))
                         : (i > patternStart && pixels_.value(r, i) != pixels_.value(r, i - 1)))
                    patternStart = rle4 ? i - 1 : i;
                if (pixels_.isHole(r, i))
                    afterHole = y;
                if (cost_[node(r, i)] < kUnreached)
                    runs_.push(i, cost_[node(r, i)]);
                runs_.dropBefore(std::max({patternStart, y - kMaxCount, afterHole}));
                if (!runs_.empty())
                    relax(here, runs_.minValue() + costs_.run(), Step::Run, node(r, runs_.minIndex()));
                if (const int x = y - 3; x >= 0 && cost_[node(r, x)] < kUnreached)
                    absolutes_[std::size_t(x % costs_.groups())].push(x, cost_[node(r, x)] + costs_.key(x));
                for (int g = 0; g < costs_.groups(); ++g) {
                    MinWindow& w = absolutes_[std::size_t(g)];
                    w.dropBefore(std::max(y - kMaxCount, afterHole));
                    if (!w.empty())
                        relax(here, w.minValue() + costs_.offset(y, g), Step::Absolute, node(r, w.minIndex()));
                }
            }
            if (y == width_)
                break;
            // Pixel (r, y) ends or starts a stretch of holes.
            if (pixels_.isHole(r, y)) {
                if (!open_)
                    open_ = std::pair{r, y};
            } else if (open_) {
                skipInto(r, y);
                open_.reset();
            }
        }
    }

    // Position (r, x) reached by skipping the open stretch of holes from its start.
    void skipInto(int r, int x)
    {
        const auto [from, fromColumn] = *open_;
        const std::uint32_t source = node(from, fromColumn);
        relax(node(r, x), cost_[source] + planSkip(from, fromColumn, r, x).bytes, Step::Skip, source);
    }

    void emitPathTo(std::uint32_t exit, StreamWriter& out) const
    {
        std::vector<std::uint32_t> path;
        for (std::uint32_t n = exit; step_[n] != Step::None; n = from_[n])
            path.push_back(n);
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            const std::uint32_t to = *it;
            const std::uint32_t from = from_[to];
            const int r = rowOf(from);
            const int x = columnOf(from);
            switch (step_[to]) {
            case Step::Run:
                out.run(r, x, columnOf(to) - x);
                break;
            case Step::Absolute:
                out.absolute(r, x, columnOf(to) - x);
                break;
            case Step::EndOfLine:
                out.endOfLine();
                break;
            case Step::Skip:
                out.skip(planSkip(r, x, rowOf(to), columnOf(to)));
                break;
            case Step::None:
                break;
            }
        }
    }

    const StreamPixels& pixels_;
    Costs costs_;
    int first_;
    int end_;
    int width_;
    bool last_;
    std::vector<Cost> cost_;
    std::vector<Step> step_;
    std::vector<std::uint32_t> from_;
    MinWindow runs_;
    std::array<MinWindow, 4> absolutes_;
    std::optional<std::pair<int, int>> open_; // first pixel of the stretch of holes being passed
};

} // namespace

std::vector<std::uint8_t> encodeRle(const Bitmap& bitmap, BmpEncoding encoding, const std::vector<bool>* skipped)
{
    std::vector<std::uint8_t> stream;
    const StreamPixels pixels(bitmap, encoding, skipped);
    StreamWriter out(pixels, stream);
    if (pixels.width() == 0 || pixels.height() == 0) {
        out.endOfBitmap();
        return stream;
    }
    // A block ends after a row whose last pixel is no hole: nothing skips
    // across such a row end.
    for (int first = 0; first < pixels.height();) {
        int end = first + 1;
        while (end < pixels.height() && pixels.isHole(end - 1, pixels.width() - 1))
            ++end;
        BlockEncoder(pixels, first, end).encode(out);
        first = end;
    }
    // The reader refuses a picture larger than its stream could describe
    // without holes (maxRlePixels); a stream that holes make shorter is padded
    // after its end of bitmap, which every reader stops at. The file's own
    // stream passed that test, so this is never longer than it.
    const std::uint64_t count = std::uint64_t(pixels.width()) * std::uint64_t(pixels.height());
    while (maxRlePixels(stream.size()) < count)
        stream.resize(std::max<std::size_t>(stream.size() + 1, static_cast<std::size_t>((count + 127) / 128)), 0);
    return stream;
}

} // namespace graphics
