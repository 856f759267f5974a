// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/png/PngImageData.h"
#include "engine/png/PngImage.h"

#include "engine/png/PngFilters.h"
#include "engine/png/PngSamples.h"

#include <isa-l/igzip_lib.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>

namespace png {

namespace {

constexpr std::size_t kWholeLimit = 1u << 20;   // filtered bytes compressed whole, every filter rule tried
constexpr std::size_t kTinyLimit = 64u << 10;   // ... and with zlib's strongest level too
constexpr std::size_t kWindow = 32768;          // what deflate looks back over
constexpr std::size_t kSampleBytes = 64u << 10; // per sampled band of rows
constexpr unsigned kMaxThreads = 8;

std::size_t bytesPerPixel(const PngLayout& layout)
{
    return std::max<std::size_t>(1, std::size_t(layout.bitsPerPixel()) / 8);
}

// The rows the image data is made of, in order: the picture's rows, or for an
// interlaced picture the rows of its seven passes (each filtered against the
// row above it in its pass).
class ImageRows {
  public:
    struct Row {
        const std::uint8_t* pixels;
        const std::uint8_t* above; // null for a pass's first row
        std::size_t length;
    };

    explicit ImageRows(const PngImage& image) : bpp_(bytesPerPixel(image.layout))
    {
        const PngLayout& layout = image.layout;
        if (image.pixelsFiltered) {
            // Filtered already: the image data is these bytes as they lie.
            prefiltered_ = image.pixels.data();
            const std::size_t rowBytes = layout.rowBytes();
            rows_.reserve(layout.height);
            for (std::uint32_t y = 0; y < layout.height; ++y)
                rows_.push_back({prefiltered_ + std::size_t(y) * (rowBytes + 1) + 1, nullptr, rowBytes});
        } else if (!layout.interlaced) {
            rows_.reserve(layout.height);
            for (std::uint32_t y = 0; y < layout.height; ++y)
                rows_.push_back({image.row(y), y == 0 ? nullptr : image.row(y - 1), layout.rowBytes()});
        } else {
            extractPasses(image);
        }
        offsets_.reserve(rows_.size() + 1);
        offsets_.push_back(0);
        for (const Row& row : rows_)
            offsets_.push_back(offsets_.back() + row.length + 1);
    }

    std::size_t count() const { return rows_.size(); }
    std::size_t bpp() const { return bpp_; }
    const Row& operator[](std::size_t i) const { return rows_[i]; }
    // Where row i's filter byte lies in the filtered data.
    std::size_t offset(std::size_t i) const { return offsets_[i]; }
    std::size_t filteredBytes() const { return offsets_.back(); }
    // The filtered bytes where the picture holds them so, else null.
    const std::uint8_t* prefiltered() const { return prefiltered_; }
    std::size_t longestRow() const
    {
        std::size_t longest = 0;
        for (const Row& row : rows_)
            longest = std::max(longest, row.length);
        return longest;
    }

  private:
    void extractPasses(const PngImage& image)
    {
        static constexpr std::array<std::array<std::uint32_t, 4>, 7> kPasses{
            {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
        const PngLayout& layout = image.layout;
        const int bits = layout.bitsPerPixel();
        for (const auto& [x0, y0, dx, dy] : kPasses) {
            if (layout.width <= x0 || layout.height <= y0)
                continue;
            const std::uint32_t width = (layout.width - x0 + dx - 1) / dx;
            const std::uint32_t height = (layout.height - y0 + dy - 1) / dy;
            const std::size_t length = (std::size_t(width) * std::size_t(bits) + 7) / 8;
            graphics::PixelBytes& pass = passes_.emplace_back(length * height);
            std::fill(pass.begin(), pass.end(), std::uint8_t(0));
            for (std::uint32_t py = 0; py < height; ++py) {
                const std::uint8_t* source = image.row(y0 + py * dy);
                std::uint8_t* target = pass.data() + std::size_t(py) * length;
                for (std::uint32_t px = 0; px < width; ++px) {
                    const std::size_t x = x0 + std::size_t(px) * dx;
                    if (bits >= 8)
                        std::memcpy(target + px * bpp_, source + x * bpp_, bpp_);
                    else
                        setSampleAt(target, px, bits, sampleAt(source, x, bits));
                }
                rows_.push_back({target, py == 0 ? nullptr : target - length, length});
            }
        }
    }

    std::size_t bpp_;
    const std::uint8_t* prefiltered_ = nullptr;
    std::vector<Row> rows_;
    std::vector<std::size_t> offsets_;
    std::vector<graphics::PixelBytes> passes_;
};

// Filters rows [first, end) into out (their filtered bytes, filter byte first).
class RowFilter {
  public:
    RowFilter(const ImageRows& rows, FilterRule rule) : rows_(rows), rule_(rule)
    {
        if (rule == FilterRule::Adaptive)
            scratch_.resize(2 * (rows.longestRow() + 1));
    }

    void filter(std::size_t first, std::size_t end, std::uint8_t* out)
    {
        if (rows_.prefiltered() != nullptr) {
            std::memcpy(out, rows_.prefiltered() + rows_.offset(first), rows_.offset(end) - rows_.offset(first));
            return;
        }
        for (std::size_t i = first; i < end; ++i) {
            const ImageRows::Row& row = rows_[i];
            if (rule_ == FilterRule::Adaptive)
                filterRowAdaptive(row.pixels, row.above, row.length, rows_.bpp(), out, scratch_.data());
            else
                filterRow(static_cast<int>(rule_), row.pixels, row.above, row.length, rows_.bpp(), out);
            out += row.length + 1;
        }
    }

  private:
    const ImageRows& rows_;
    FilterRule rule_;
    std::vector<std::uint8_t> scratch_;
};

struct Segment {
    std::size_t first = 0; // rows
    std::size_t end = 0;
    bool last = false;
    graphics::PixelBytes compressed;
    uLong adler = 1;
    std::exception_ptr failure;
};

// Rows cut into segments of about `target` filtered bytes.
std::vector<Segment> segmentsOf(const ImageRows& rows, std::size_t target)
{
    std::vector<Segment> segments;
    std::size_t first = 0;
    while (first < rows.count()) {
        std::size_t end = first + 1;
        while (end < rows.count() && rows.offset(end + 1) - rows.offset(first) <= target)
            ++end;
        segments.push_back({first, end, false, {}, 1, {}});
        first = end;
    }
    if (!segments.empty())
        segments.back().last = true;
    return segments;
}

// Runs on the worker threads: segments taken in turn until none is left.
class SegmentWork {
  public:
    SegmentWork(const ImageRows& rows, FilterRule rule, DeflateMethod method, std::vector<Segment>& segments)
        : rows_(rows), rule_(rule), method_(method), segments_(segments)
    {
    }

    void run()
    {
        RowFilter filter(rows_, rule_);
        graphics::PixelBytes filtered;
        std::vector<std::uint8_t> dictionary;
        for (std::size_t i = next_++; i < segments_.size(); i = next_++) {
            Segment& s = segments_[i];
            try {
                const std::size_t length = rows_.offset(s.end) - rows_.offset(s.first);
                const std::uint8_t* bytes = rows_.prefiltered() + rows_.offset(s.first);
                if (rows_.prefiltered() == nullptr) {
                    if (filtered.size() < length)
                        filtered = graphics::PixelBytes(length);
                    filter.filter(s.first, s.end, filtered.data());
                    bytes = filtered.data();
                }
                s.adler = isal_adler32(1, bytes, length); // ISA-L's is several times zlib's speed
                previousBytes(s.first, filter, dictionary);
                const std::span<const std::uint8_t> data(bytes, length);
                s.compressed = deflateSegment(method_, data, dictionary, s.last);
            } catch (...) {
                s.failure = std::current_exception();
            }
        }
    }

  private:
    // The filtered bytes just before row `first` (the last 32 KiB), filtered
    // again here, for methods that look back.
    void previousBytes(std::size_t first, RowFilter& filter, std::vector<std::uint8_t>& out) const
    {
        out.clear();
        if (!looksBack(method_) || first == 0)
            return;
        std::size_t from = first;
        while (from > 0 && rows_.offset(first) - rows_.offset(from) < kWindow)
            --from;
        out.resize(rows_.offset(first) - rows_.offset(from));
        filter.filter(from, first, out.data());
    }

    const ImageRows& rows_;
    FilterRule rule_;
    DeflateMethod method_;
    std::vector<Segment>& segments_;
    std::atomic<std::size_t> next_{0};
};

CompressedImageData joined(std::vector<graphics::PixelBytes> parts, std::span<const uLong> adlers,
                           std::span<const std::size_t> lengths, std::uint8_t levelFlag)
{
    CompressedImageData data;
    // Deflate with a 32 KiB window; FLEVEL only informs.
    const std::uint16_t header = static_cast<std::uint16_t>((0x78 << 8) | levelFlag);
    const std::uint8_t check = static_cast<std::uint8_t>(31 - header % 31);
    data.framing = {0x78, static_cast<std::uint8_t>(levelFlag | (check == 31 ? 0 : check))};
    uLong adler = 1;
    for (std::size_t i = 0; i < adlers.size(); ++i)
        adler = adler32_combine(adler, adlers[i], static_cast<z_off_t>(lengths[i]));
    for (int shift = 24; shift >= 0; shift -= 8)
        data.framing.push_back(static_cast<std::uint8_t>(adler >> shift));
    data.storage = std::move(parts);
    data.pieces.emplace_back(data.framing.data(), 2);
    for (const graphics::PixelBytes& part : data.storage)
        data.pieces.emplace_back(part);
    data.pieces.emplace_back(data.framing.data() + 2, 4);
    return data;
}

unsigned threadCount(std::size_t segments)
{
    const unsigned cores = std::max(1u, std::min(kMaxThreads, std::thread::hardware_concurrency()));
    return static_cast<unsigned>(std::min<std::size_t>(cores, segments));
}

CompressedImageData compressInSegments(const ImageRows& rows, FilterRule rule, DeflateMethod method)
{
    const unsigned cores = threadCount(SIZE_MAX);
    const std::size_t target =
        std::clamp<std::size_t>(rows.filteredBytes() / (std::size_t(cores) * 4), std::size_t(1) << 20, std::size_t(8) << 20);
    std::vector<Segment> segments = segmentsOf(rows, target);
    SegmentWork work(rows, rule, method, segments);
    std::vector<std::thread> helpers;
    try {
        for (unsigned i = 1; i < threadCount(segments.size()); ++i)
            helpers.emplace_back(&SegmentWork::run, &work);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones there are do the work.
    }
    work.run();
    for (std::thread& helper : helpers)
        helper.join();

    std::vector<graphics::PixelBytes> parts;
    std::vector<uLong> adlers;
    std::vector<std::size_t> lengths;
    for (Segment& s : segments) {
        if (s.failure)
            std::rethrow_exception(s.failure);
        parts.push_back(std::move(s.compressed));
        adlers.push_back(s.adler);
        lengths.push_back(rows.offset(s.end) - rows.offset(s.first));
    }
    return joined(std::move(parts), adlers, lengths, method == DeflateMethod::Fast ? 0x00 : 0x80);
}

graphics::PixelBytes filteredWhole(const ImageRows& rows, FilterRule rule)
{
    graphics::PixelBytes filtered(rows.filteredBytes());
    RowFilter(rows, rule).filter(0, rows.count(), filtered.data());
    return filtered;
}

// Small pictures: every filter rule, each compressed whole as small as
// libdeflate can (and, for the smallest, as zlib's level 9 can: on a few
// hundred bytes either may win by a few); the smallest stream wins. Above
// 64 KiB the rules are ranked by libdeflate's level 6 and the best two
// compressed at level 12.
CompressedImageData compressWhole(const ImageRows& rows)
{
    const bool tiny = rows.filteredBytes() <= kTinyLimit;
    struct Candidate {
        FilterRule rule;
        std::size_t estimate;
    };
    std::vector<Candidate> candidates;
    for (const FilterRule rule : {FilterRule::None, FilterRule::Sub, FilterRule::Up, FilterRule::Average,
                                  FilterRule::Paeth, FilterRule::Adaptive})
        candidates.push_back({rule, tiny ? 0 : deflateWhole(filteredWhole(rows, rule), 6).size()});
    if (!tiny) {
        std::sort(candidates.begin(), candidates.end(),
                  [](const Candidate& a, const Candidate& b) { return a.estimate < b.estimate; });
        candidates.resize(2);
    }
    graphics::PixelBytes best;
    uLong bestAdler = 1;
    const auto consider = [&](graphics::PixelBytes compressed, const graphics::PixelBytes& filtered) {
        if (best.empty() || compressed.size() < best.size()) {
            best = std::move(compressed);
            bestAdler = adler32_z(1, filtered.data(), filtered.size());
        }
    };
    for (const Candidate& candidate : candidates) {
        const graphics::PixelBytes filtered = filteredWhole(rows, candidate.rule);
        consider(deflateWhole(filtered, 12), filtered);
        if (tiny)
            consider(deflateSegment(DeflateMethod::Strongest, filtered, {}, true), filtered);
    }
    std::vector<graphics::PixelBytes> parts;
    parts.push_back(std::move(best));
    const std::size_t length = rows.filteredBytes();
    return joined(std::move(parts), {&bestAdler, 1}, {&length, 1}, 0xC0);
}

// How far the file compressed its rows: its image data's size over theirs.
double inputRatio(const PngImage& image, const ImageRows& rows)
{
    std::uint64_t bytes = 0;
    for (const Chunk& chunk : image.chunks.chunks)
        if (chunk.is("IDAT"))
            bytes += chunk.dataLength;
    return double(bytes) / double(std::max<std::size_t>(1, rows.filteredBytes()));
}

// The deflate method for a large picture. How far the input compressed tells
// drawings (a few percent of their filtered size: long matches pay) from
// photographs; for those a sample of rows, four bands spread over the picture,
// decides between Huffman-coded bytes and long runs (noise; the fastest),
// run-length matching (flat areas) and, for what lies between, lazy matching,
// each chosen only where it is clearly smaller than the faster ones.
DeflateMethod chooseMethod(const PngImage& image, const ImageRows& rows, FilterRule rule)
{
    const double ratio = inputRatio(image, rows);
    if (ratio < 0.1)
        return DeflateMethod::Matching;
    std::vector<DeflateMethod> candidates{DeflateMethod::Literals, DeflateMethod::RunLength};
    if (ratio < 0.3)
        candidates.push_back(DeflateMethod::Matching);
    std::vector<std::size_t> sizes(candidates.size(), 0);
    RowFilter filter(rows, rule);
    graphics::PixelBytes sample;
    for (std::size_t band = 0; band < 4; ++band) {
        const std::size_t first = rows.count() * (2 * band + 1) / 8;
        std::size_t end = first + 1;
        while (end < rows.count() && rows.offset(end) - rows.offset(first) < kSampleBytes)
            ++end;
        const std::size_t length = rows.offset(end) - rows.offset(first);
        if (sample.size() < length)
            sample = graphics::PixelBytes(length);
        filter.filter(first, end, sample.data());
        for (std::size_t c = 0; c < candidates.size(); ++c)
            sizes[c] += deflateSegment(candidates[c], {sample.data(), length}, {}, true).size();
    }
    // A slower method has to be clearly smaller to be chosen.
    std::size_t best = 0;
    for (std::size_t c = 1; c < candidates.size(); ++c)
        if (double(sizes[c]) < 0.995 * double(sizes[best]))
            best = c;
    return candidates[best];
}

FilterRule defaultFilterRule(const PngLayout& layout, bool fast)
{
    // Palette indices and packed samples are no quantities to predict.
    if (layout.colourType == ColourType::Palette || layout.bitDepth < 8)
        return FilterRule::None;
    return fast ? FilterRule::Paeth : FilterRule::Adaptive;
}

} // namespace

std::size_t CompressedImageData::size() const
{
    std::size_t total = 0;
    for (const std::span<const std::uint8_t>& piece : pieces)
        total += piece.size();
    return total;
}

CompressedImageData compressImageData(const PngImage& image, const EncodeOptions& options)
{
    if (image.pixelsFiltered && std::uint64_t(image.layout.rowBytes() + 1) * image.layout.height <= kWholeLimit) {
        // Small pictures try every filter rule: on their samples.
        PngImage unfiltered = image;
        unfilterPixels(unfiltered);
        return compressImageData(unfiltered, options);
    }
    const ImageRows rows(image);
    const FilterRule rule = defaultFilterRule(image.layout, options.fast);
    if (options.fast) {
        // A large file compressed to a tenth of its rows or more is
        // photograph-like: there Huffman-coded bytes and runs are both faster
        // and smaller than ISA-L's matching (on small pictures they are not
        // smaller).
        const double ratio = inputRatio(image, rows);
        const bool photograph = ratio >= 0.1 && rows.filteredBytes() > kWholeLimit;
        return compressInSegments(rows, rule, photograph ? DeflateMethod::Literals : DeflateMethod::Fast);
    }
    if (rows.filteredBytes() <= kWholeLimit)
        return compressWhole(rows);
    return compressInSegments(rows, rule, chooseMethod(image, rows, rule));
}

CompressedImageData compressImageDataWith(const PngImage& image, FilterRule filters, DeflateMethod method)
{
    return compressInSegments(ImageRows(image), filters, method);
}

} // namespace png
