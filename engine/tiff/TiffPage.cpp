// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/tiff/TiffPage.h"

#include "engine/tiff/TiffError.h"

#include <algorithm>
#include <limits>
#include <set>

namespace tiffile {

namespace {

// The most decoded bytes a compressed block of `bytes` bytes can give, so that
// a small file cannot claim a huge picture; 0 where the compression has no
// useful bound (the pixel memory budget then limits the picture).
//   LZW: a 12-bit code gives at most one string of the table, and the table
//        holds at most 5119 entries (libtiff tolerates 1023 beyond 4096)
//   Deflate: 1032 to 1; PackBits: 128 bytes from 2; no compression: 1 to 1
std::uint64_t maxDecodedBytes(std::uint16_t scheme, std::uint64_t bytes)
{
    // Any scheme not listed, such as fax, JBIG, LZMA or ZSTD, gives 0, so the ratio test in
    // readBlocks is skipped for it.
    switch (scheme) {
    case compression::None:
        return bytes;
    case compression::PackBits:
        // Every 2 input bytes give at most 128, which is 64 per byte; the added 128 covers a final
        // run. Example: 10 bytes allow 768.
        return bytes * 64 + 128;
    case compression::Lzw:
        // 5119 bytes from a 12-bit (1.5-byte) code is about 3413 per byte, which 3500 stays above;
        // 8192 gives slack to very short blocks.
        return bytes * 3500 + 8192;
    case compression::AdobeDeflate:
    case compression::Deflate:
        return bytes * 1032 + 1024;
    default:
        return 0;
    }
}

// Used both to assume min-is-white when Photometric is missing and to require one 1-bit sample.
bool isFax(std::uint16_t scheme)
{
    return scheme == compression::CcittRle || scheme == compression::CcittRleWord || scheme == compression::CcittFax3 ||
           scheme == compression::CcittFax4;
}

// Compressions whose data libtiff decodes and encodes again without loss.
bool isLosslessWritable(std::uint16_t scheme)
{
    // readCoding refuses the known lossy schemes first, with their own message, so this list only
    // decides what else is refused.
    switch (scheme) {
    case compression::None:
    case compression::CcittRle:
    case compression::CcittRleWord:
    case compression::CcittFax3:
    case compression::CcittFax4:
    case compression::Lzw:
    case compression::AdobeDeflate:
    case compression::Deflate:
    case compression::PackBits:
    case compression::Jbig:
    case compression::Lzma:
    case compression::Zstd:
        return true;
    default:
        return false;
    }
}

// Reads one directory's tags into a TiffPage and refuses, with a graphics::ErrorCode, anything
// that cannot be decoded and written back unchanged.
class PageReader {
  public:
    PageReader(std::span<const std::uint8_t> file, const Structure& structure, std::size_t index)
        : file_(file), order_(structure.order), directory_(structure.images[index])
    {
        page_.directory = index;
        page_.directoryOffset = directory_.offset;
    }

    TiffPage read()
    {
        // The order matters: readBlocks needs the size, samples, planes and compression, and
        // readColourMap needs bitsPerSample.
        readSize();
        readSamples();
        readCoding();
        readBlocks();
        if (page_.photometric == Photometric::Palette)
            readColourMap();
        // page_ is moved out, so a reader gives its full result once.
        return std::move(page_);
    }

  private:
    std::uint64_t value(std::uint16_t tag, std::uint64_t absent) const
    {
        return integer(file_, order_, directory_, tag, absent);
    }
    // A missing tag is refused with its number, so value's default of 0 is never used here.
    std::uint64_t required(std::uint16_t tag) const
    {
        if (directory_.find(tag) == nullptr)
            refuse(graphics::ErrorCode::TiffMissingTag, tag);
        return value(tag, 0);
    }

    void readSize()
    {
        const std::uint64_t width = required(tag::ImageWidth);
        const std::uint64_t height = required(tag::ImageLength);
        // Zero and anything above 32 bits are refused so that the uint32 casts below keep the
        // value.
        if (width == 0 || height == 0 || width > 0xFFFFFFFFu || height > 0xFFFFFFFFu)
            refuse(graphics::ErrorCode::TiffBadSize);
        page_.width = std::uint32_t(width);
        page_.height = std::uint32_t(height);
        // A missing ImageDepth counts as 1; any other depth is refused.
        if (value(tag::ImageDepth, 1) != 1)
            refuse(graphics::ErrorCode::TiffBadSize);
    }

    void readSamples()
    {
        const std::uint64_t samples = value(tag::SamplesPerPixel, 1);
        // Refuses zero samples and more than 64.
        if (samples == 0 || samples > 64)
            refuse(graphics::ErrorCode::TiffDepth);
        page_.samplesPerPixel = int(samples);
        // A missing BitsPerSample means a single 1-bit value.
        std::vector<std::uint64_t> bits{1};
        if (const Entry* entry = directory_.find(tag::BitsPerSample))
            bits = integers(file_, order_, *entry);
        if (bits.empty())
            refuse(graphics::ErrorCode::TiffDepth);
        // Mixed depths, such as 8,8,16, are refused; only the first value is kept after this.
        if (!std::all_of(bits.begin(), bits.end(), [&](std::uint64_t b) { return b == bits[0]; }))
            refuse(graphics::ErrorCode::TiffDepth);
        const std::uint64_t depth = bits[0];
        if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16)
            refuse(graphics::ErrorCode::TiffDepth);
        page_.bitsPerSample = int(depth);
        // Each SampleFormat value must be 1, one per sample or not.
        if (const Entry* entry = directory_.find(tag::SampleFormat)) {
            for (std::uint64_t format : integers(file_, order_, *entry))
                if (format != 1)
                    refuse(graphics::ErrorCode::TiffSampleFormat);
        }
        page_.compression = std::uint16_t(value(tag::Compression, compression::None));
        // Where the tag is missing, take what libtiff assumes.
        std::uint64_t photometric = 0;
        // Without the tag, fax and JBIG give 0 (min-is-white), three or more samples give 2 (RGB),
        // and fewer give 1 (min-is-black). Example: 4 samples and no tag become RGB with one extra
        // sample.
        if (directory_.find(tag::Photometric) != nullptr)
            photometric = value(tag::Photometric, 0);
        else if (isFax(page_.compression) || page_.compression == compression::Jbig)
            photometric = 0;
        else
            photometric = samples >= 3 ? 2 : 1;
        // Only the four values that Photometric names pass; the refusal carries the number.
        if (photometric > 3)
            refuse(graphics::ErrorCode::TiffPhotometric, photometric);
        page_.photometric = Photometric(photometric);
        // Refused when the file has fewer samples than the photometric needs for its colour.
        if (page_.samplesPerPixel < page_.colourSamples())
            refuse(graphics::ErrorCode::TiffPhotometric, photometric);
        if (page_.photometric == Photometric::Palette && depth > 16)
            refuse(graphics::ErrorCode::TiffDepth);
    }

    void readCoding()
    {
        const std::uint16_t scheme = page_.compression;
        // These schemes are refused as lossy and named in the message.
        if (scheme == compression::Jpeg || scheme == compression::OldJpeg || scheme == compression::Webp ||
            scheme == compression::Lerc)
            refuse(graphics::ErrorCode::TiffLossy, {compressionName(scheme)});
        if (!isLosslessWritable(scheme))
            refuse(graphics::ErrorCode::TiffCompression, {compressionName(scheme)});
        // Fax and JBIG data is accepted only as one 1-bit sample per pixel.
        if ((isFax(scheme) || scheme == compression::Jbig) && (page_.bitsPerSample != 1 || page_.samplesPerPixel != 1))
            refuse(graphics::ErrorCode::TiffDepth);
        const std::uint64_t planar = value(tag::PlanarConfig, 1);
        if (planar != 1 && planar != 2)
            refuse(graphics::ErrorCode::TiffPlanes);
        // Planar 2 with a single sample is laid out as contiguous data, so it is not marked
        // separate.
        page_.separatePlanes = planar == 2 && page_.samplesPerPixel > 1;
        // Only these compressions take a predictor; libtiff ignores the tag elsewhere.
        const bool predicts = scheme == compression::Lzw || scheme == compression::AdobeDeflate ||
                              scheme == compression::Deflate || scheme == compression::Lzma ||
                              scheme == compression::Zstd;
        // For any other scheme a Predictor tag is read as 1, as libtiff ignores it there.
        const std::uint64_t predictor = predicts ? value(tag::Predictor, 1) : 1;
        // Predictor 3 and any other value are refused.
        if (predictor != 1 && predictor != 2)
            refuse(graphics::ErrorCode::TiffPredictor);
        page_.predictor = int(predictor);
        const std::uint64_t fillOrder = value(tag::FillOrder, 1);
        // Any fill order other than 2 is taken as 1.
        page_.fillOrder = fillOrder == 2 ? 2 : 1;
    }

    void readBlocks()
    {
        // Either TileWidth or TileOffsets makes the page tiled; both TileWidth and TileLength are
        // then required.
        page_.tiled = directory_.find(tag::TileWidth) != nullptr || directory_.find(tag::TileOffsets) != nullptr;
        if (page_.tiled) {
            const std::uint64_t tileWidth = required(tag::TileWidth);
            const std::uint64_t tileLength = required(tag::TileLength);
            // A tile side must lie between 1 and 16777215.
            if (tileWidth == 0 || tileLength == 0 || tileWidth > 0xFFFFFFu || tileLength > 0xFFFFFFu)
                refuse(graphics::ErrorCode::TiffBadSize);
            page_.blockWidth = std::uint32_t(tileWidth);
            page_.blockHeight = std::uint32_t(tileLength);
        } else {
            // A missing RowsPerStrip makes the whole picture one strip, after the clamp to height
            // below.
            const std::uint64_t rows = value(tag::RowsPerStrip, 0xFFFFFFFFu);
            if (rows == 0)
                refuse(graphics::ErrorCode::TiffBadSize);
            page_.blockWidth = page_.width;
            // Example: height 100 and 32 rows per strip give blockHeight 32 and 4 strips per
            // plane.
            page_.blockHeight = std::uint32_t(std::min<std::uint64_t>(rows, page_.height));
        }
        const std::uint16_t offsetsTag = page_.tiled ? tag::TileOffsets : tag::StripOffsets;
        const std::uint16_t countsTag = page_.tiled ? tag::TileByteCounts : tag::StripByteCounts;
        const Entry* offsets = directory_.find(offsetsTag);
        const Entry* counts = directory_.find(countsTag);
        if (offsets == nullptr)
            refuse(graphics::ErrorCode::TiffMissingTag, offsetsTag);
        if (counts == nullptr)
            refuse(graphics::ErrorCode::TiffMissingTag, countsTag);
        page_.offsets = *offsets;
        page_.byteCounts = *counts;
        // Entries may hold more values than needed; only the first needed values become blocks.
        const std::uint64_t needed = std::uint64_t(page_.blocksPerPlane()) * std::uint64_t(page_.planes());
        // The refusal names whichever of the two tags is too short, and the offsets tag if both
        // are.
        if (offsets->count < needed || counts->count < needed)
            refuse(graphics::ErrorCode::TiffBadEntry, offsets->count < needed ? offsetsTag : countsTag);
        // A block's decoded size must be addressable; 2^31 is far beyond any real strip or tile.
        if (std::uint64_t(page_.blockRowBytes()) * page_.blockHeight > (std::uint64_t(1) << 31))
            refuse(graphics::ErrorCode::TiffBadSize);
        const std::vector<std::uint64_t> at = integers(file_, order_, *offsets);
        const std::vector<std::uint64_t> bytes = integers(file_, order_, *counts);
        page_.blocks.resize(std::size_t(needed));
        for (std::size_t i = 0; i < page_.blocks.size(); ++i) {
            if (bytes[i] == 0)
                refuse(graphics::ErrorCode::TiffBlockEmpty);
            // Written as two tests so that at + bytes cannot overflow: at must lie in the file,
            // then bytes must fit in what follows it.
            if (at[i] > file_.size() || bytes[i] > file_.size() - at[i])
                refuse(graphics::ErrorCode::TiffBlockOutside);
            page_.blocks[i] = {at[i], bytes[i]};
            const std::uint64_t limit = maxDecodedBytes(page_.compression, bytes[i]);
            // A row takes at least one bit, plus 8 rows of slack. Example: a 10-byte fax block may
            // hold at most 88 rows.
            const bool faxTooDense = isFax(page_.compression) && page_.blockRows(i) > bytes[i] * 8 + 8;
            if ((limit != 0 && page_.blockDecodedBytes(i) > limit) || faxTooDense)
                refuse(graphics::ErrorCode::TiffTooDense);
        }
    }

    void readColourMap()
    {
        const Entry* map = directory_.find(tag::ColorMap);
        if (map == nullptr)
            refuse(graphics::ErrorCode::TiffMissingTag, tag::ColorMap);
        // The map must be of type 3 with three tables of 2^bits entries each. Example: 8 bits need
        // 768 values.
        if (map->type != 3 || map->count != 3 * (std::uint64_t(1) << page_.bitsPerSample))
            refuse(graphics::ErrorCode::TiffColourMap);
        page_.colourMap = *map;
    }

    std::span<const std::uint8_t> file_;
    // order_ and directory_ refer into the Structure, which must outlive the reader; readPage
    // builds and uses one within a single expression.
    const ByteOrder& order_;
    const Directory& directory_;
    TiffPage page_;
};

std::string photometricName(Photometric photometric)
{
    switch (photometric) {
    case Photometric::MinIsWhite:
        return "min-is-white";
    case Photometric::MinIsBlack:
        return "min-is-black";
    case Photometric::Rgb:
        return "RGB";
    case Photometric::Palette:
        return "palette";
    }
    // Only reached for a value outside the four named ones, which readSamples never stores.
    return "?";
}

bool overlaps(const Range& a, const Range& b)
{
    // Ranges are half-open: [0,4) and [4,8) touch but do not overlap.
    return a.begin < b.end && b.begin < a.end;
}

// The values we may write (block offsets and byte counts, colour maps) share
// no byte with another value: writing one would change the other.
void refuseSharedWrittenValues(const Structure& structure, const std::vector<TiffPage>& pages)
{
    // Entries are keyed by the place of the entry itself (at), not by where their value lies.
    std::set<std::size_t> written; // entries, by their place
    for (const TiffPage& page : pages) {
        written.insert({page.offsets.at, page.byteCounts.at});
        if (page.colourMap)
            written.insert(page.colourMap->at);
    }
    std::vector<const Entry*> values;
    values.reserve(structure.values.size());
    for (const Entry& entry : structure.values)
        values.push_back(&entry);
    // The stable sort keeps the directory order among values that start at the same place.
    std::stable_sort(values.begin(), values.end(),
                     [](const Entry* a, const Entry* b) { return a->valueAt < b->valueAt; });
    // In order of their starts, a value overlaps an earlier one exactly when
    // it starts before the furthest end so far.
    std::uint64_t furthestEnd = 0;
    std::uint64_t furthestWrittenEnd = 0;
    for (const Entry* value : values) {
        const bool isWritten = written.count(value->at) != 0;
        // Two values that are both left as read may share bytes; a written value may share none.
        // Example: a written value at [100,120) followed by any value starting at 110 is refused,
        // naming that value's tag.
        if (value->valueAt < furthestWrittenEnd || (isWritten && value->valueAt < furthestEnd))
            refuse(graphics::ErrorCode::TiffBadEntry, value->tag);
        const std::uint64_t end = value->valueAt + value->valueBytes();
        furthestEnd = std::max(furthestEnd, end);
        if (isWritten)
            furthestWrittenEnd = std::max(furthestWrittenEnd, end);
    }
}

} // namespace

// Both JPEG codes and both Deflate codes share one name.
std::string compressionName(std::uint16_t scheme)
{
    switch (scheme) {
    case compression::None:
        return "uncompressed";
    case compression::CcittRle:
        return "CCITT RLE";
    case compression::CcittRleWord:
        return "CCITT RLEW";
    case compression::CcittFax3:
        return "CCITT G3";
    case compression::CcittFax4:
        return "CCITT G4";
    case compression::Lzw:
        return "LZW";
    case compression::OldJpeg:
    case compression::Jpeg:
        return "JPEG";
    case compression::AdobeDeflate:
    case compression::Deflate:
        return "Deflate";
    case compression::PackBits:
        return "PackBits";
    case compression::Jbig:
        return "JBIG";
    case compression::Lerc:
        return "LERC";
    case compression::Lzma:
        return "LZMA";
    case compression::Zstd:
        return "ZSTD";
    case compression::Webp:
        return "WebP";
    default:
        // An unknown scheme is given by its number.
        return "compression " + std::to_string(scheme);
    }
}

std::uint32_t TiffPage::blockRows(std::size_t i) const
{
    // A tile always counts its full height, even where it runs past the picture's edge.
    if (tiled)
        return blockHeight;
    // i modulo blocksPerPlane gives the strip's place within its plane. Example: height 100, 32
    // rows and 2 planes give i = 7 → strip 3 → first row 96 → 4 rows.
    const std::uint64_t first = std::uint64_t(i % blocksPerPlane()) * blockHeight;
    return std::uint32_t(std::min<std::uint64_t>(blockHeight, height - first));
}

std::uint64_t TiffPage::decodedBytes() const
{
    // Each row is rounded up to whole bytes. Example: width 10 with one 1-bit sample is 10 bits,
    // so 2 bytes.
    const std::uint64_t rowBytes =
        (std::uint64_t(width) * std::uint64_t(samplesPerBlockPixel()) * std::uint64_t(bitsPerSample) + 7) / 8;
    return rowBytes * height * std::uint64_t(planes());
}

TiffPage readPage(std::span<const std::uint8_t> file, const Structure& structure, std::size_t index)
{
    // The reader is a temporary; the page it returns owns its own data.
    return PageReader(file, structure, index).read();
}

std::vector<TiffPage> readPages(std::span<const std::uint8_t> file, const Structure& structure)
{
    std::vector<TiffPage> pages;
    pages.reserve(structure.images.size());
    std::vector<Range> data;
    for (std::size_t i = 0; i < structure.images.size(); ++i) {
        pages.push_back(readPage(file, structure, i));
        for (const Block& block : pages.back().blocks)
            data.push_back({block.offset, block.offset + block.bytes});
    }
    // Sorting by start means the blocks of all pages are checked against each other, so two pages
    // that point at the same data are refused too.
    std::sort(data.begin(), data.end(), [](const Range& a, const Range& b) { return a.begin < b.begin; });
    // With the list sorted by start and no neighbours overlapping, each range ends before the next
    // begins, so checking neighbours finds any overlap.
    for (std::size_t i = 1; i < data.size(); ++i)
        if (data[i].begin < data[i - 1].end)
            refuse(graphics::ErrorCode::TiffBlocksOverlap);
    refuseSharedWrittenValues(structure, pages);
    std::vector<Range> known = structure.known;
    std::sort(known.begin(), known.end(), [](const Range& a, const Range& b) { return a.begin < b.begin; });
    // Both lists sorted: one walk finds any overlap.
    std::size_t k = 0;
    for (const Range& block : data) {
        while (k < known.size() && known[k].end <= block.begin)
            ++k;
        // The scan stops at the first known range starting at or after the block's end, since
        // every later one starts later still.
        for (std::size_t j = k; j < known.size() && known[j].begin < block.end; ++j)
            if (overlaps(block, known[j]))
                refuse(graphics::ErrorCode::TiffBlockOverStructure);
    }
    return pages;
}

std::string describe(const std::vector<TiffPage>& pages, const Structure& structure)
{
    // The format details come from the first page only.
    const TiffPage& page = pages.front();
    std::string text = "TIFF " + photometricName(page.photometric) + " " + std::to_string(page.bitsPerSample) + "-bit";
    // A single extra sample is shown as alpha; more are shown as a count.
    if (page.extraSamples() == 1)
        text += ", alpha";
    else if (page.extraSamples() > 1)
        text += ", " + std::to_string(page.extraSamples()) + " extra samples";
    text += ", " + compressionName(page.compression);
    if (page.predictor == 2)
        text += ", predictor";
    if (page.separatePlanes)
        text += ", planar";
    if (page.tiled)
        text += ", tiled";
    if (structure.bigTiff)
        text += ", BigTIFF";
    // Directories marked subImage are left out of the page count, which is shown only when above
    // 1.
    std::size_t mainPages = 0;
    for (const TiffPage& p : pages)
        mainPages += structure.images[p.directory].subImage ? 0 : 1;
    if (mainPages > 1)
        text += ", " + std::to_string(mainPages) + " pages";
    return text;
}

} // namespace tiffile
