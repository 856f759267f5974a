// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/tiff/TiffProcess.h"

#include "engine/colour/ChannelRule.h"
#include "engine/colour/Refused.h"
#include "engine/colour/RowRule.h"
#include "engine/graphics/Errors.h"
#include "engine/graphics/PixelMemory.h"
#include "engine/tiff/ByteMap.h"
#include "engine/tiff/Lzw.h"
#include "engine/tiff/TiffCodec.h"
#include "engine/tiff/TiffSamples.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace tiffile {

namespace {

// The rule made ready for every depth a picture may have, and for 8-bit RGB rows.
class ChannelOperation {
  public:
    // Builds one ChannelRule per supported depth, in the order 1, 2, 4, 8, 16, which is the order
    // the index in apply relies on.
    explicit ChannelOperation(const colour::Rule& rule)
        : rule_(rule), depths_{colour::ChannelRule(rule, 1), colour::ChannelRule(rule, 2), colour::ChannelRule(rule, 4),
                               colour::ChannelRule(rule, 8), colour::ChannelRule(rule, 16)}
    {
        // The row kernel exists only when the rule fits eight bits; otherwise applyRgb8 falls back
        // to the per-pixel 8-bit ChannelRule.
        if (colour::fitsEightBits(rule))
            rows_.emplace(rule, colour::RowLayout::Rgb);
    }

    // `count` channels (3: red, green, blue; 1: grey) of `depth` bits.
    void apply(unsigned* channels, int count, int depth) const
    {
        // Any depth other than 1, 2, 4 or 8 falls through to index 4, the 16-bit rule.
        const int index = depth == 1 ? 0 : depth == 2 ? 1 : depth == 4 ? 2 : depth == 8 ? 3 : 4;
        depths_[std::size_t(index)].apply(channels, count);
    }
    // Rows of 8-bit red, green, blue: the row kernels where the rule fits 8 bits.
    void applyRgb8(std::uint8_t* row, std::size_t pixels) const
    {
        if (rows_) {
            rows_->apply(row, pixels);
            return;
        }
        // Fallback path: each pixel's three bytes are widened to unsigned, changed by the 8-bit
        // rule and narrowed back. For example, the bytes 10, 20, 30 go through apply(ch, 3, 8) and
        // the results are stored in the same three places.
        for (std::size_t x = 0; x < pixels; ++x) {
            unsigned ch[3] = {row[3 * x], row[3 * x + 1], row[3 * x + 2]};
            apply(ch, 3, 8);
            for (std::size_t i = 0; i < 3; ++i)
                row[3 * x + i] = static_cast<std::uint8_t>(ch[i]);
        }
    }
    // Every channel v of a picture with `count` channels becomes max - v.
    bool invertsEveryChannel(int count) const
    {
        // InvertGray counts as inverting every channel only for one-channel pictures; with three
        // channels it is left to the general per-pixel path.
        return rule_.operation == colour::Operation::Invert ||
               (rule_.operation == colour::Operation::InvertGray && count == 1);
    }
    // No colour of `count` channels changes (grayscale on grey).
    bool keepsEveryColour(int count) const { return rule_.operation == colour::Operation::Gray && count == 1; }

  private:
    // Kept so that the invert and grayscale shortcuts can test the operation without running the
    // rule.
    colour::Rule rule_;
    std::array<colour::ChannelRule, 5> depths_;
    // Empty unless colour::fitsEightBits(rule) held at construction.
    std::optional<colour::RowRule> rows_;
};

// A file may decode to at most this many bytes per byte it has (LZW's bound)
// or the pixel memory budget, whichever is more: a small file whose
// compression has no bound of its own (ZSTD, LZMA, JBIG) cannot make us
// decode without end, page after page.
constexpr std::uint64_t kMaxFileRatio = 3500;

// The part of block i that lies inside the picture (tiles hang over its edges).
struct Inside {
    // Both counts are at most the block's width and height; they are smaller only for tiles on the
    // right or bottom edge.
    std::uint32_t columns = 0;
    std::uint32_t rows = 0;
};

// Expects a block index within one plane, not a later plane's index. Example: width 100, tiles 64
// wide, so two across; unit 3 has left 64 and top 64, and on a 100-row picture both columns and
// rows are min(64, 36) = 36.
Inside insideOf(const TiffPage& page, std::size_t unit)
{
    // A strip always spans the full width, and its row count comes from blockRows, which already
    // shortens the last strip.
    if (!page.tiled)
        return {page.width, page.blockRows(unit)};
    const std::uint64_t across = page.blocksAcross();
    const std::uint64_t left = (unit % across) * page.blockWidth;
    const std::uint64_t top = (unit / across) * page.blockHeight;
    return {std::uint32_t(std::min<std::uint64_t>(page.blockWidth, page.width - left)),
            std::uint32_t(std::min<std::uint64_t>(page.blockHeight, page.height - top))};
}

// With interleaved samples the single plane holds the colour. With separate planes, only the first
// colourSamples() planes are colour; the later ones carry extra samples and are never changed.
bool isColourPlane(const TiffPage& page, int plane)
{
    return !page.separatePlanes || plane < page.colourSamples();
}

// ---------------------------------------------------------------- palette

bool processColourMap(TiffImage& image, const TiffPage& page, const ChannelOperation& operation)
{
    // The colour map holds count 16-bit values in three runs of entries each: all reds, then all
    // greens, then all blues. It is read and rewritten directly inside image.file.
    const Entry& map = *page.colourMap;
    const ByteOrder& order = image.structure.order;
    // Example: count 768 gives 256 entries, so the green of entry 5 lies at byte 2 * (256 + 5)
    // past valueAt.
    const std::size_t entries = std::size_t(map.count / 3);
    std::uint8_t* values = image.file.data() + map.valueAt;
    std::vector<std::uint16_t> updated(std::size_t(map.count));
    bool changed = false;
    for (std::size_t i = 0; i < entries; ++i) {
        unsigned ch[3];
        for (std::size_t c = 0; c < 3; ++c)
            ch[c] = order.u16(values + 2 * (c * entries + i));
        const unsigned before[3] = {ch[0], ch[1], ch[2]};
        operation.apply(ch, 3, 16);
        for (std::size_t c = 0; c < 3; ++c)
            updated[c * entries + i] = static_cast<std::uint16_t>(ch[c]);
        // Tracks whether any entry's colour really changed, so an operation that leaves the
        // palette as it is reports no change.
        changed = changed || ch[0] != before[0] || ch[1] != before[1] || ch[2] != before[2];
    }
    // Written only once every entry is known to be storable.
    for (std::size_t j = 0; j < updated.size(); ++j)
        order.put(values + 2 * j, updated[j], 2);
    // The rewritten map keeps the file's byte order and its size, so no offsets move.
    return changed;
}

// The palette entries whose colour differs between two versions of a colour map.
std::vector<bool> changedEntries(const TiffImage& before, const TiffImage& after, const TiffPage& page)
{
    // Both files are read at the valueAt of the page from `after`, so the two images must share
    // the colour map's position.
    const Entry& map = *page.colourMap;
    std::vector<bool> changed(std::size_t(map.count / 3), false);
    for (std::size_t i = 0; i < changed.size(); ++i)
        for (std::size_t c = 0; c < 3; ++c) {
            const std::size_t at = map.valueAt + 2 * (c * changed.size() + i);
            // An entry counts as changed when either byte of any of its three 16-bit values
            // differs.
            changed[i] = changed[i] || before.file[at] != after.file[at] || before.file[at + 1] != after.file[at + 1];
        }
    return changed;
}

// ---------------------------------------------------------------- blocks

// Runs work over the units on up to four threads, the calling one among
// them, each given one consecutive share; the first failure is thrown again
// once all have ended.
template <class Work> void runThreads(const std::vector<std::size_t>& units, Work work)
{
    // hardware_concurrency may return 0; the max with 1 still gives one thread, and the min caps
    // it at four.
    const std::size_t cores = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    // There are never more threads than units, so zero units means zero threads and work is called
    // once with an empty span.
    const std::size_t threads = std::min(cores, units.size());
    std::mutex failureMutex;
    std::exception_ptr failure;
    // Each share's exceptions are caught inside its thread, because an exception that escapes a
    // std::thread function calls std::terminate.
    const auto guarded = [&](std::span<const std::size_t> mine) {
        try {
            work(mine);
        } catch (...) {
            const std::lock_guard lock(failureMutex);
            if (!failure)
                failure = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    // Shares are the ceiling of units over threads. Example: 10 units on 4 threads gives shares of
    // 3: [0,3), [3,6), [6,9), [9,10). With 5 units the last share is clamped to an empty span.
    const std::size_t share = threads == 0 ? 0 : (units.size() + threads - 1) / threads;
    for (std::size_t t = 1; t < threads; ++t) {
        const std::size_t first = std::min(units.size(), t * share);
        const std::size_t last = std::min(units.size(), first + share);
        workers.emplace_back(guarded, std::span<const std::size_t>(units.data() + first, last - first));
    }
    // The calling thread takes the first share itself instead of idling while the workers run.
    guarded(std::span<const std::size_t>(units.data(), std::min(units.size(), share)));
    for (std::thread& worker : workers)
        worker.join();
    // Rethrown only after every worker has been joined, so no thread still refers to local state.
    if (failure)
        std::rethrow_exception(failure);
}

// The work on one picture's blocks, spread over a few threads. A unit is one
// block, or with separate planes the blocks of one place in every colour plane.
class PageWork {
  public:
    // Keeps references, so the image and the page must outlive the PageWork.
    PageWork(const TiffImage& image, const TiffPage& page, const ChannelOperation* operation)
        : image_(image), page_(page), operation_(operation)
    {
    }

    // Decodes, changes and encodes the given units (with blocksAlone, single
    // blocks by their index); new blocks go to `out`. Returns the pixels whose
    // colour changed.
    std::uint64_t run(const std::vector<std::size_t>& units, std::vector<NewBlock>& out, bool blocksAlone = false)
    {
        // Each thread collects its blocks locally and merges them under mutex_, so the order of
        // blocks in `out` follows thread finish order, not block index.
        std::vector<NewBlock> found;
        std::uint64_t changed = 0;
        runThreads(units, [&](std::span<const std::size_t> mine) {
            // Every thread gets its own decoder and encoder; they are never shared between
            // threads.
            BlockDecoder decoder(image_.file, page_);
            BlockEncoder encoder(image_.file, image_.structure, page_);
            std::vector<NewBlock> blocks;
            std::uint64_t count = 0;
            for (std::size_t unit : mine)
                count += processUnit(unit, blocksAlone, decoder, encoder, blocks);
            const std::lock_guard lock(mutex_);
            changed += count;
            for (NewBlock& block : blocks)
                found.push_back(std::move(block));
        });
        for (NewBlock& block : found)
            out.push_back(std::move(block));
        return changed;
    }

    // Pixels whose palette index is one of `entries`.
    std::uint64_t countIndices(const std::vector<bool>& entries)
    {
        // Only the first plane's positions are visited, and each pixel's first sample is taken as
        // its palette index.
        std::vector<std::size_t> units(page_.blocksPerPlane());
        for (std::size_t i = 0; i < units.size(); ++i)
            units[i] = i;
        std::uint64_t counted = 0;
        runThreads(units, [&](std::span<const std::size_t> mine) {
            BlockDecoder decoder(image_.file, page_);
            std::vector<std::uint8_t> data;
            std::uint64_t count = 0;
            for (std::size_t unit : mine) {
                data.resize(page_.blockDecodedBytes(unit));
                decoder.decode(unit, data);
                const Inside inside = insideOf(page_, unit);
                const std::size_t stride = std::size_t(page_.samplesPerBlockPixel());
                for (std::uint32_t y = 0; y < inside.rows; ++y) {
                    const std::uint8_t* row = data.data() + std::size_t(y) * page_.blockRowBytes();
                    for (std::uint32_t x = 0; x < inside.columns; ++x) {
                        // An index beyond the colour map counts as unchanged.
                        const unsigned index = sampleAt(row, std::size_t(x) * stride, page_.bitsPerSample);
                        count += index < entries.size() && entries[index] ? 1 : 0;
                    }
                }
            }
            const std::lock_guard lock(mutex_);
            counted += count;
        });
        return counted;
    }

    // Inverts LZW blocks written with the horizontal predictor without undoing
    // it: a row's first pixel is complemented, every difference after it
    // negated (max - a - (max - b) = b - a). Decoded and encoded by our own
    // LZW; new blocks go to `out`. Returns the blocks it could not decode
    // (left to libtiff).
    std::vector<std::size_t> invertDifferences(const std::vector<std::size_t>& blocks, std::vector<NewBlock>& out)
    {
        std::vector<std::size_t> left;
        std::vector<NewBlock> found;
        runThreads(blocks, [&](std::span<const std::size_t> mine) {
            LzwEncoder encoder;
            std::vector<std::uint8_t> data;
            std::vector<NewBlock> done;
            std::vector<std::size_t> failed;
            for (std::size_t i : mine) {
                const Block& block = page_.blocks[i];
                data.resize(page_.blockDecodedBytes(i));
                // A block our LZW cannot decode is set aside, and the caller passes it to run with
                // single blocks.
                if (!decodeLzw(
                        std::span<const std::uint8_t>(image_.file.data() + block.offset, std::size_t(block.bytes)),
                        data)) {
                    failed.push_back(i);
                    continue;
                }
                // The data still holds predictor differences, so it is re-encoded without redoing
                // the prediction and keeps predictor 2 valid.
                negateDifferences(data);
                done.push_back({page_.directory, i, encoder.encode(data)});
            }
            const std::lock_guard lock(mutex_);
            left.insert(left.end(), failed.begin(), failed.end());
            for (NewBlock& block : done)
                found.push_back(std::move(block));
        });
        for (NewBlock& block : found)
            out.push_back(std::move(block));
        return left;
    }

  private:
    // Example with 8-bit RGB: the row 10 20 30 | 5 251 0 becomes 245 235 225 | 251 5 0, and adding
    // up modulo 256 gives the second pixel 240 240 225, which is the complement of 15 15 30.
    void negateDifferences(std::vector<std::uint8_t>& data) const
    {
        const std::size_t rowBytes = page_.blockRowBytes();
        // `first` is the byte length of a row's first pixel: the samples in a block pixel times
        // the bytes per sample.
        const std::size_t first = std::size_t(page_.samplesPerBlockPixel()) * std::size_t(page_.bitsPerSample / 8);
        const ByteOrder& order = image_.structure.order;
        // Only whole rows are handled; any bytes after the last full row stay as they are.
        for (std::size_t row = 0; row + rowBytes <= data.size(); row += rowBytes) {
            std::uint8_t* r = data.data() + row;
            for (std::size_t i = 0; i < first && i < rowBytes; ++i)
                r[i] = static_cast<std::uint8_t>(~r[i]);
            if (page_.bitsPerSample == 8) {
                for (std::size_t i = first; i < rowBytes; ++i)
                    r[i] = static_cast<std::uint8_t>(0u - r[i]);
            } else {
                // At 16 bits the differences are 16-bit words in the file's byte order, so they
                // are read and written through ByteOrder, not byte by byte.
                for (std::size_t i = first; i + 2 <= rowBytes; i += 2)
                    order.put(r + i, std::uint16_t(0u - order.u16(r + i)), 2);
            }
        }
    }

    // A unit without blockAlone on separate planes stands for the same position in each colour
    // plane (p * perPlane + unit); extra-sample planes are never decoded. With blockAlone only one
    // block is decoded, so changeUnit has to take its whole-byte complement branch. The invert
    // ways that call run that way meet its condition.
    std::uint64_t processUnit(std::size_t unit, bool blockAlone, BlockDecoder& decoder, BlockEncoder& encoder,
                              std::vector<NewBlock>& out) const
    {
        const std::size_t perPlane = page_.blocksPerPlane();
        std::vector<std::size_t> blocks;
        if (blockAlone || !page_.separatePlanes)
            blocks.push_back(unit);
        else
            for (int p = 0; p < page_.colourSamples(); ++p)
                blocks.push_back(std::size_t(p) * perPlane + unit);
        std::vector<std::vector<std::uint8_t>> data(blocks.size());
        for (std::size_t p = 0; p < blocks.size(); ++p) {
            data[p].resize(page_.blockDecodedBytes(blocks[p]));
            decoder.decode(blocks[p], data[p]);
        }
        std::vector<bool> planeChanged(blocks.size(), false);
        // unit % perPlane maps a block index from a later plane back to its position, which is
        // what insideOf needs.
        const std::uint64_t changed = changeUnit(unit % perPlane, data, planeChanged);
        // Only blocks whose bytes changed are re-encoded; the others keep their original data in
        // the file.
        for (std::size_t p = 0; p < blocks.size(); ++p)
            if (planeChanged[p])
                out.push_back({page_.directory, blocks[p], encoder.encode(blocks[p], data[p])});
        return changed;
    }

    // Applies the operation to the decoded unit; returns the pixels inside the
    // picture whose colour changed, and which planes changed at all.
    std::uint64_t changeUnit(std::size_t unit, std::vector<std::vector<std::uint8_t>>& data,
                             std::vector<bool>& planeChanged) const
    {
        const Inside inside = insideOf(page_, unit);
        const int n = page_.colourSamples();
        const int depth = page_.bitsPerSample;
        // The largest sample value at this depth: 1 for 1-bit, 65535 for 16-bit.
        const unsigned top = (1u << depth) - 1u;
        // Every sample a colour sample: inverting is complementing every bit.
        if (operation_->invertsEveryChannel(n) && (page_.separatePlanes || page_.extraSamples() == 0)) {
            for (std::size_t p = 0; p < data.size(); ++p) {
                for (std::uint8_t& byte : data[p])
                    byte = static_cast<std::uint8_t>(~byte);
                planeChanged[p] = true;
            }
            return std::uint64_t(inside.columns) * inside.rows;
        }
        const std::size_t rowBytes = page_.blockRowBytes();
        // Rows come from the decoded size, so a tile's overhanging rows are processed too; they
        // are left out of the count further down.
        const std::uint32_t rows = std::uint32_t(data[0].size() / rowBytes);
        // Includes the tile's overhanging columns; for strips blockWidth equals the picture width.
        const std::size_t columns = page_.blockWidth;
        // Min-is-white samples are flipped to top - v before the rule and flipped back when
        // stored, so the rule always sees 0 as black. For example, a 1-bit stored 0 (white)
        // reaches the rule as 1.
        const bool whiteIsZero = page_.photometric == Photometric::MinIsWhite;
        const std::size_t stride = std::size_t(page_.samplesPerBlockPixel());
        std::uint64_t changed = 0;
        std::vector<std::uint8_t> before;
        // The 8-bit row kernel is used only for exactly three interleaved samples; an extra sample
        // would break its 3-byte pixel stride.
        const bool rgb8 = !page_.separatePlanes && depth == 8 && n == 3 && page_.samplesPerPixel == 3;
        for (std::uint32_t y = 0; y < rows; ++y) {
            if (rgb8) {
                std::uint8_t* row = data[0].data() + std::size_t(y) * rowBytes;
                // The row is copied first so that changed pixels can be found after applyRgb8
                // rewrites it in place.
                before.assign(row, row + rowBytes);
                operation_->applyRgb8(row, columns);
                for (std::size_t x = 0; x < columns; ++x) {
                    if (std::memcmp(row + 3 * x, before.data() + 3 * x, 3) != 0) {
                        planeChanged[0] = true;
                        changed += y < inside.rows && x < inside.columns ? 1 : 0;
                    }
                }
                continue;
            }
            for (std::size_t x = 0; x < columns; ++x) {
                unsigned ch[3];
                for (int c = 0; c < n; ++c) {
                    const std::size_t plane = page_.separatePlanes ? std::size_t(c) : 0;
                    // Example: interleaved 8-bit RGBA has a stride of 4, so the green of pixel 2
                    // is sample 9; with separate planes it is sample 2 of plane 1.
                    const std::size_t sample = page_.separatePlanes ? x : x * stride + std::size_t(c);
                    const unsigned v = sampleAt(data[plane].data() + std::size_t(y) * rowBytes, sample, depth);
                    ch[c] = whiteIsZero ? top - v : v;
                }
                const unsigned old[3] = {ch[0], ch[1], ch[2]};
                operation_->apply(ch, n, depth);
                bool pixelChanged = false;
                for (int c = 0; c < n; ++c) {
                    // Only samples that changed are written back, so extra samples and unchanged
                    // bits keep their stored values.
                    if (ch[c] == old[c])
                        continue;
                    pixelChanged = true;
                    const std::size_t plane = page_.separatePlanes ? std::size_t(c) : 0;
                    const std::size_t sample = page_.separatePlanes ? x : x * stride + std::size_t(c);
                    setSampleAt(data[plane].data() + std::size_t(y) * rowBytes, sample, depth,
                                whiteIsZero ? top - ch[c] : ch[c]);
                    planeChanged[plane] = true;
                }
                // Overhanging tile pixels are changed too but are not counted.
                changed += pixelChanged && y < inside.rows && x < inside.columns ? 1 : 0;
            }
        }
        return changed;
    }

    const TiffImage& image_;
    const TiffPage& page_;
    // countIndices never reads it, which is why changedPalettePixels can pass nullptr.
    const ChannelOperation* operation_; // null where only indices are counted
    // Guards the results each thread merges in run, countIndices and invertDifferences.
    std::mutex mutex_;
};

// Every block when samples are interleaved; with separate planes, only the blocks of the colour
// planes.
std::vector<std::size_t> colourBlocks(const TiffPage& page)
{
    std::vector<std::size_t> blocks;
    for (std::size_t i = 0; i < page.blocks.size(); ++i)
        if (isColourPlane(page, page.planeOf(i)))
            blocks.push_back(i);
    return blocks;
}

// Inverting data whose every byte is colour: LZW, PackBits and uncompressed
// data are changed in place. Returns the blocks it could not follow.
std::vector<std::size_t> invertInPlace(TiffImage& image, const TiffPage& page)
{
    // Maps each byte to its bitwise complement. The mappers apply it to the block's data together
    // with the block's decoded size.
    ByteTable complement{};
    for (unsigned b = 0; b < 256; ++b)
        complement[b] = static_cast<std::uint8_t>(~b);
    std::vector<std::size_t> left;
    std::mutex leftMutex;
    // Blocks never overlap (TiffPage refuses such files): each thread changes
    // the bytes of its own blocks.
    runThreads(colourBlocks(page), [&](std::span<const std::size_t> mine) {
        std::vector<std::size_t> failed;
        for (const std::size_t i : mine) {
            const Block& block = page.blocks[i];
            // A view straight into the file's bytes: blocks that map succeed are changed in place
            // and need no new block.
            const std::span<std::uint8_t> data(image.file.data() + block.offset, std::size_t(block.bytes));
            const std::uint64_t decoded = page.blockDecodedBytes(i);
            bool mapped = false;
            if (page.compression == compression::Lzw)
                mapped = mapLzwBytes(data, complement, decoded);
            else if (page.compression == compression::PackBits)
                mapped = mapPackBitsBytes(data, complement, decoded);
            else
                mapped = mapPlainBytes(data, complement, decoded);
            if (!mapped)
                failed.push_back(i);
        }
        const std::lock_guard lock(leftMutex);
        left.insert(left.end(), failed.begin(), failed.end());
    });
    // Sorted so the list of leftover blocks does not depend on how the threads were scheduled.
    std::sort(left.begin(), left.end());
    return left;
}

bool canInvertDifferences(const TiffPage& page)
{
    // Predictor 2 is horizontal differencing. negateDifferences handles only whole 8-bit bytes or
    // 16-bit words, and every sample it touches must be colour.
    return page.compression == compression::Lzw && page.predictor == 2 && page.fillOrder == 1 &&
           (page.bitsPerSample == 8 || page.bitsPerSample == 16) && (page.separatePlanes || page.extraSamples() == 0);
}

bool canInvertInPlace(const TiffPage& page)
{
    // Fill order does not matter for uncompressed data, since complementing a byte complements all
    // its bits whatever their order.
    const bool followed =
        page.compression == compression::None ||
        (page.fillOrder == 1 && (page.compression == compression::Lzw || page.compression == compression::PackBits));
    // With a predictor the bytes are differences, and complementing a difference would not invert
    // the pixel, so only predictor 1 qualifies.
    return followed && page.predictor == 1 && (page.separatePlanes || page.extraSamples() == 0);
}

std::uint64_t pixelsOf(const TiffPage& page)
{
    return std::uint64_t(page.width) * page.height;
}

} // namespace

// Works in two passes: every page's way is chosen and its decoding checked against the budget
// before any page is touched. A refusal or a budget error therefore leaves the file unchanged.
ProcessResult processTiff(TiffImage& image, const colour::Rule& rule, bool paletteOnly)
{
    const ChannelOperation operation(rule);
    // What each picture takes, decided (and the decoding it needs checked
    // against the budget) before anything is done.
    enum class Way { Nothing, ColourMap, InPlace, Differences, Blocks };
    std::vector<Way> ways;
    std::uint64_t toDecode = 0;
    for (const TiffPage& page : image.pages) {
        const int n = page.colourSamples();
        // Any page that no shortcut fits is decoded, changed and encoded block by block.
        Way way = Way::Blocks;
        if (page.photometric == Photometric::Palette)
            way = Way::ColourMap;
        else if (paletteOnly)
            throw colour::ERefused(graphics::Message{graphics::ErrorCode::NoPalette, {}});
        else if (operation.keepsEveryColour(n))
            way = Way::Nothing;
        else if (operation.invertsEveryChannel(n) && canInvertInPlace(page))
            way = Way::InPlace;
        else if (operation.invertsEveryChannel(n) && canInvertDifferences(page))
            way = Way::Differences;
        // Only these ways decode whole pages up front. A colour map decodes nothing, and InPlace
        // checks its leftover blocks later.
        if (way == Way::Blocks || way == Way::Differences) {
            graphics::checkPixelMemoryBudget(page.decodedBytes());
            toDecode += page.decodedBytes();
        }
        ways.push_back(way);
    }
    // Example: a 1 MB file may decode to about 3.5 GB in total, or to the pixel budget if that is
    // larger.
    const std::uint64_t decodeLimit =
        std::max<std::uint64_t>(graphics::pixelMemoryBudget(), kMaxFileRatio * image.file.size());
    if (toDecode > decodeLimit)
        throw graphics::EPixelBudget(toDecode, graphics::pixelMemoryBudget());

    ProcessResult result;
    for (std::size_t p = 0; p < image.pages.size(); ++p) {
        const TiffPage& page = image.pages[p];
        switch (ways[p]) {
        case Way::Nothing:
            break;
        case Way::ColourMap:
            // processColourMap is called before the ||, so it runs even when an earlier page
            // already set changed.
            result.changed = processColourMap(image, page, operation) || result.changed;
            break;
        case Way::InPlace: {
            // Complementing always alters a value, so every pixel of the page counts as changed.
            result.changed = true;
            result.changedPixels += pixelsOf(page);
            // Blocks the mapping could not follow are decoded, inverted and
            // encoded one by one (each is all colour).
            const std::vector<std::size_t> left = invertInPlace(image, page);
            if (!left.empty()) {
                // Leftover blocks need decoding, so the page is checked against the budget only
                // when there are some.
                graphics::checkPixelMemoryBudget(page.decodedBytes());
                PageWork(image, page, &operation).run(left, image.newBlocks, true);
            }
            break;
        }
        case Way::Differences: {
            result.changed = true;
            result.changedPixels += pixelsOf(page);
            PageWork work(image, page, &operation);
            // Blocks our LZW could not decode go through libtiff, each alone.
            const std::vector<std::size_t> left = work.invertDifferences(colourBlocks(page), image.newBlocks);
            if (!left.empty())
                work.run(left, image.newBlocks, true);
            break;
        }
        case Way::Blocks: {
            // Units are positions within one plane; run expands each one to the colour planes.
            std::vector<std::size_t> units(page.blocksPerPlane());
            for (std::size_t i = 0; i < units.size(); ++i)
                units[i] = i;
            const std::uint64_t changed = PageWork(image, page, &operation).run(units, image.newBlocks);
            result.changed = result.changed || changed > 0;
            result.changedPixels += changed;
            break;
        }
        }
    }
    return result;
}

// Counts the pixels of each palette page in `after` whose index points at an entry that differs
// from `before`.
std::uint64_t changedPalettePixels(const TiffImage& before, const TiffImage& after)
{
    std::uint64_t changed = 0;
    for (const TiffPage& page : after.pages) {
        if (page.photometric != Photometric::Palette)
            continue;
        const std::vector<bool> entries = changedEntries(before, after, page);
        // Pages whose palette is unchanged are never decoded.
        if (std::find(entries.begin(), entries.end(), true) == entries.end())
            continue;
        // Checked per page, because countIndices decodes every block of the page's first plane.
        graphics::checkPixelMemoryBudget(page.decodedBytes());
        changed += PageWork(after, page, nullptr).countIndices(entries);
    }
    return changed;
}

} // namespace tiffile
