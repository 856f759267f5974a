// SPDX-License-Identifier: GPL-2.0-or-later
// Crafted pictures of every layout, size class, filter and interlacing: read
// back as written, written again as libpng reads them, chunks kept in place.

#include "engine/graphics/Errors.h"
#include "engine/png/PngChunks.h"
#include "engine/png/PngDeflate.h"
#include "engine/png/PngImage.h"
#include "engine/png/PngFilteredInvert.h"
#include "engine/png/PngFilters.h"
#include "engine/png/PngImageData.h"
#include "engine/png/PngProcess.h"
#include "tests/png/PngTestSupport.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <random>

namespace {

using png::ColourType;
using png::PngLayout;

// One PNG pixel layout: a colour type with its bit depth. Together with a size and interlacing it
// is enough for randomPicture to build a picture.
struct LayoutCase {
    ColourType type;
    int depth;
};

// Every depth the PNG standard allows for each colour type: grey 1 to 16, RGB 8 and 16, palette 1
// to 8, and grey-alpha and RGBA at 8 and 16. That makes fifteen layouts, and both layout loops
// below walk all of them.
const LayoutCase kLayouts[] = {
    {ColourType::Grey, 1},       {ColourType::Grey, 2},    {ColourType::Grey, 4},    {ColourType::Grey, 8},
    {ColourType::Grey, 16},      {ColourType::Rgb, 8},     {ColourType::Rgb, 16},    {ColourType::Palette, 1},
    {ColourType::Palette, 2},    {ColourType::Palette, 4}, {ColourType::Palette, 8}, {ColourType::GreyAlpha, 8},
    {ColourType::GreyAlpha, 16}, {ColourType::Rgba, 8},    {ColourType::Rgba, 16},
};

// Random samples; bits past the last pixel of a row stay zero.
pngtest::PngSpec randomPicture(LayoutCase c, std::uint32_t width, std::uint32_t height, bool interlaced,
                               std::uint32_t seed)
{
    // A fixed seed per picture makes each case repeat run to run, so a failure reported with its
    // label can be reproduced.
    std::mt19937 random(seed);
    pngtest::PngSpec spec;
    spec.layout = PngLayout{width, height, c.depth, c.type, interlaced};
    const std::size_t rowBytes = spec.layout.rowBytes();
    // The rows are kept unfiltered and back to back, rowBytes each, with no filter-type byte. This
    // is the form decodePng's pixels and libpngRows are compared against.
    spec.rows.resize(rowBytes * height);
    // The bits the pixels of one row really use. For example, 7 pixels of 2-bit grey use 14 bits,
    // so rowBytes is 2 and 2 bits of the last byte are padding.
    const std::size_t usedBits = std::size_t(width) * std::size_t(spec.layout.bitsPerPixel());
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::size_t i = 0; i < rowBytes; ++i) {
            auto byte = static_cast<std::uint8_t>(random());
            // This only fires for the last byte of a row whose bits do not end on a byte boundary.
            // The mask keeps the high (usedBits - i*8) bits. With usedBits 14 and i 1, 0xFF00 >> 6
            // is 0x3FC, whose low byte 0xFC keeps 6 bits and clears the 2 padding bits.
            if ((i + 1) * 8 > usedBits)
                byte = static_cast<std::uint8_t>(byte & (0xFF00u >> (usedBits - i * 8)));
            spec.rows[y * rowBytes + i] = byte;
        }
    if (c.type == ColourType::Palette) {
        // Three bytes per entry and 2^depth entries, so every index a sample can hold has a
        // colour. For example, depth 4 gives 16 entries and 48 bytes.
        spec.palette.resize(3u << c.depth);
        for (std::uint8_t& v : spec.palette)
            v = static_cast<std::uint8_t>(random());
    }
    return spec;
}

// Copies the decoded pixels into a byte vector so they compare directly with spec.rows or with
// libpngRows.
std::vector<std::uint8_t> pixelsOf(const png::PngImage& image)
{
    return {image.pixels.begin(), image.pixels.end()};
}

// 15 layouts, 3 sizes, 2 interlacings and 6 filter settings make 540 pictures, each decoded and
// then written again.
TEST(PngCodec, EveryLayoutSizeFilterAndInterlacingReadsAndWritesTheSamePixels)
{
    struct Size {
        std::uint32_t width, height;
    };
    // Up to 600 rows: compressed whole, as small pictures are (segments over
    // threads: the large-picture tests below).
    const Size sizes[] = {{1, 1}, {7, 5}, {33, 600}};
    const int filters[] = {-1, PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH};
    // Incremented before each use, so every picture in the loop gets its own seed.
    std::uint32_t seed = 1;
    for (const LayoutCase& c : kLayouts)
        for (const Size& size : sizes)
            for (const bool interlaced : {false, true})
                for (const int filter : filters) {
                    pngtest::PngSpec spec = randomPicture(c, size.width, size.height, interlaced, ++seed);
                    spec.filter = filter;
                    const std::string label = png::describeLayout(spec.layout, false) + " " +
                                              std::to_string(size.width) + "x" + std::to_string(size.height) +
                                              " filter " + std::to_string(filter);
                    // The file comes from the libpng-based writer. The pixels must equal
                    // spec.rows, so decoding has to remove filtering and, for interlaced files,
                    // give the rows in plain order.
                    png::PngImage image = png::decodePng(pngtest::writePng(spec));
                    ASSERT_EQ(pixelsOf(image), spec.rows) << label;
                    image.pixelsChanged = true; // as an operation would: the rows are encoded anew
                    // The file written must be read by libpng itself as the same samples, whatever
                    // filter and interlacing the source had.
                    const std::vector<std::uint8_t> written = png::EncodedPng(image).bytes();
                    ASSERT_EQ(pngtest::libpngRows(written), spec.rows) << label;
                }
}

// Inverting rows still filtered gives the samples that inverting unfiltered
// rows gives, alpha untouched, for every layout that takes it and every filter
// type (libpng's mix too), one pixel wide to large enough for segments; the
// file written reads back with libpng as those samples, and a transparent key
// follows. Other layouts are decoded unfiltered as before.
TEST(PngCodec, InvertingFilteredRowsGivesTheInvertedSamples)
{
    struct Size {
        std::uint32_t width, height;
    };
    // From one pixel, through a single column, up to 400x700, which the comment above says is
    // large enough for segments.
    const Size sizes[] = {{1, 1}, {1, 9}, {7, 5}, {33, 40}, {400, 700}};
    const int filters[] = {-1, PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH};
    const colour::Rule invert{colour::Operation::Invert};
    std::uint32_t seed = 500;
    for (const LayoutCase& c : kLayouts)
        for (const Size& size : sizes)
            for (const int filter : filters) {
                // Only non-interlaced pictures are made here.
                pngtest::PngSpec spec = randomPicture(c, size.width, size.height, false, ++seed);
                spec.filter = filter;
                const bool keyed = c.type == ColourType::Grey || c.type == ColourType::Rgb;
                if (keyed) // a key of sample values 1, 2, 3 (grey: 1)
                    spec.transparency = c.type == ColourType::Grey ? std::vector<std::uint8_t>{0, 1}
                                                                   : std::vector<std::uint8_t>{0, 1, 0, 2, 0, 3};
                const std::string label = png::describeLayout(spec.layout, keyed) + " " +
                                          std::to_string(size.width) + "x" + std::to_string(size.height) +
                                          " filter " + std::to_string(filter);
                const std::vector<std::uint8_t> file = pngtest::writePng(spec);
                // The reference: decoded unfiltered and inverted on the samples themselves.
                png::PngImage expected = png::decodePng(file);
                png::processPng(expected, invert);

                // The same file decoded with filtered rows kept where the layout allows it.
                // pixelsFiltered must be set exactly for the layouts invertsFiltered accepts; the
                // rest fall back to unfiltered rows.
                png::PngImage image = png::decodePng(file, png::RowState::FilteredWherePossible);
                ASSERT_EQ(image.pixelsFiltered, png::invertsFiltered(spec.layout)) << label;
                // A copy taken before inverting, so the number of changed pixels can be compared
                // with the count for the unfiltered path.
                const png::PngImage before = image;
                ASSERT_TRUE(png::processPng(image, invert)) << label;
                EXPECT_EQ(png::countChangedPixels(before, image),
                          png::countChangedPixels(png::decodePng(file), expected)) << label;
                EXPECT_EQ(image.transparentKey, expected.transparentKey) << label;
                // Encoding straight from the inverted filtered rows must give libpng the reference
                // samples. Only then are the rows unfiltered in memory for the last check.
                EXPECT_EQ(pngtest::libpngRows(png::EncodedPng(image).bytes()), pixelsOf(expected)) << label;
                png::unfilterPixels(image);
                ASSERT_EQ(pixelsOf(image), pixelsOf(expected)) << label;
            }
}

// The rows filtered with the given types in turn and written as one PNG: the
// mixes libpng's own choice may never make.
std::vector<std::uint8_t> withRowTypes(const pngtest::PngSpec& spec, const std::vector<int>& types)
{
    const std::size_t rowBytes = spec.layout.rowBytes();
    // Bytes per whole pixel, never below 1, since filters on sub-byte depths step one byte. For
    // example, 1-bit grey gives 1/8 = 0, raised to 1, and 16-bit RGBA gives 8.
    const std::size_t bpp = std::max<std::size_t>(1, std::size_t(spec.layout.bitsPerPixel()) / 8);
    // Each filtered row carries its type byte in front, hence rowBytes + 1 bytes per row.
    std::vector<std::uint8_t> filtered(spec.layout.height * (rowBytes + 1));
    // Types are taken in turn by y modulo the list length. The top row is passed a null row above
    // it.
    for (std::size_t y = 0; y < spec.layout.height; ++y)
        png::filterRow(types[y % types.size()], spec.rows.data() + y * rowBytes,
                       y == 0 ? nullptr : spec.rows.data() + (y - 1) * rowBytes, rowBytes, bpp,
                       filtered.data() + y * (rowBytes + 1));
    uLongf length = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<std::uint8_t> compressed(length);
    // compress yields a zlib stream with header and Adler-32, which is the form IDAT data takes.
    EXPECT_EQ(compress(compressed.data(), &length, filtered.data(), static_cast<uLong>(filtered.size())), Z_OK);
    compressed.resize(length);
    const std::vector<std::uint8_t> written = pngtest::writePng(spec);
    // The 8-byte signature of a file written normally; its other chunks are reused below.
    std::vector<std::uint8_t> file(written.begin(), written.begin() + 8);
    const std::vector<std::vector<std::uint8_t>> chunks = pngtest::chunksBesidesImageData(written);
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        // The new single IDAT goes just before the last of the kept chunks. All other chunks keep
        // their order.
        if (i + 1 == chunks.size()) {
            const std::vector<std::uint8_t> data = png::makeChunk("IDAT", compressed);
            file.insert(file.end(), data.begin(), data.end());
        }
        file.insert(file.end(), chunks[i].begin(), chunks[i].end());
    }
    return file;
}

// Average rows below rows of every other type, and the rows that hold their
// samples alone (none, sub) between them: inverted filtered, the samples are
// those of the sample invert.
TEST(PngCodec, InvertingFilteredRowsOfChosenTypesGivesTheInvertedSamples)
{
    // Layouts of whole-byte samples, with pixels of 3, 8, 2 and 2 bytes.
    const LayoutCase layouts[] = {{ColourType::Rgb, 8}, {ColourType::Rgba, 16}, {ColourType::GreyAlpha, 8},
                                  {ColourType::Grey, 16}};
    // PNG filter type numbers: 0 none, 1 sub, 2 up, 3 average, 4 Paeth. The long order puts an
    // average row under each other type. The short ones repeat all-average, up/average,
    // sub/average/average and none/Paeth/average over the 40 rows.
    const std::vector<int> orders[] = {{4, 2, 3, 2, 4, 3, 1, 3, 0, 3, 2, 2, 3}, {3}, {2, 3}, {1, 3, 3}, {0, 4, 3}};
    const colour::Rule invert{colour::Operation::Invert};
    std::uint32_t seed = 900;
    for (const LayoutCase& c : layouts)
        for (const std::vector<int>& order : orders) {
            const pngtest::PngSpec spec = randomPicture(c, 23, 40, false, ++seed);
            const std::vector<std::uint8_t> file = withRowTypes(spec, order);
            const std::string label = png::describeLayout(spec.layout, false) + " types from " +
                                      std::to_string(order.front()) + ", " + std::to_string(order.size()) + " in turn";
            png::PngImage expected = png::decodePng(file);
            // Checks that the hand-made filtering is valid before the filtered path is tested on
            // it.
            ASSERT_EQ(pixelsOf(expected), spec.rows) << label;
            png::processPng(expected, invert);
            png::PngImage image = png::decodePng(file, png::RowState::FilteredWherePossible);
            // These layouts must keep their rows filtered, or the test would only exercise the
            // unfiltered path.
            ASSERT_TRUE(image.pixelsFiltered) << label;
            png::processPng(image, invert);
            png::unfilterPixels(image);
            EXPECT_EQ(pixelsOf(image), pixelsOf(expected)) << label;
        }
}

// Pictures large enough to be compressed in several segments on several
// threads: noise (no byte predicts another) and a photograph-like one (smooth,
// a little noise, flat areas that cross segment and block boundaries).
pngtest::PngSpec largePicture(bool photoLike)
{
    constexpr std::uint32_t kWidth = 1200;
    constexpr std::uint32_t kHeight = 1000;
    // 1200 by 1000 RGB at 8 bits is 3600 bytes per row, about 3.6 MB in all.
    pngtest::PngSpec spec = randomPicture({ColourType::Rgb, 8}, kWidth, kHeight, false, 99);
    if (photoLike) {
        std::mt19937 random(5);
        for (std::uint32_t y = 0; y < kHeight; ++y)
            for (std::uint32_t x = 0; x < kWidth * 3; ++x) {
                // Bands of rows 100-199, 400-499 and 700-799 are flat over their first 2400 bytes
                // (800 pixels), so long equal runs cross several rows.
                const bool flat = (y / 100) % 3 == 1 && x < kWidth * 2;
                // A gentle gradient, (x/3 + y)/9, with noise of 0 to 2. For example, byte 300 of
                // row 50 gives (100 + 50)/9 = 16 plus noise.
                spec.rows[std::size_t(y) * kWidth * 3 + x] =
                    flat ? std::uint8_t(200) : static_cast<std::uint8_t>((x / 3 + y) / 9 + random() % 3);
            }
    }
    return spec;
}

std::vector<std::uint8_t> inflatedImageData(const png::CompressedImageData& data, std::size_t expected)
{
    std::vector<std::uint8_t> stream;
    for (const std::span<const std::uint8_t>& piece : data.pieces)
        stream.insert(stream.end(), piece.begin(), piece.end());
    // One byte more than expected, so surplus output shows up as a length mismatch rather than
    // silently fitting.
    std::vector<std::uint8_t> out(expected + 1);
    uLongf length = static_cast<uLongf>(out.size());
    // uncompress checks the zlib framing and the Adler-32 of the joined segments.
    EXPECT_EQ(uncompress(out.data(), &length, stream.data(), static_cast<uLong>(stream.size())), Z_OK);
    out.resize(length);
    return out;
}

// Each way of deflating, with the rows unfiltered so that the expected stream
// is known: the segments join into one zlib stream of exactly those bytes.
TEST(PngCodec, EveryDeflateMethodInSegmentsInflatesToTheRows)
{
    using png::DeflateMethod;
    for (const bool photoLike : {false, true}) {
        const pngtest::PngSpec spec = largePicture(photoLike);
        const png::PngImage image = png::decodePng(pngtest::writePng(spec));
        const std::size_t rowBytes = spec.layout.rowBytes();
        std::vector<std::uint8_t> expected;
        for (std::uint32_t y = 0; y < spec.layout.height; ++y) {
            // FilterRule::None below means every row is stored as type 0 followed by its samples,
            // so the whole expected stream is known.
            expected.push_back(0); // filter type None
            expected.insert(expected.end(), spec.rows.begin() + std::ptrdiff_t(y * rowBytes),
                            spec.rows.begin() + std::ptrdiff_t((y + 1) * rowBytes));
        }
        for (const DeflateMethod method : {DeflateMethod::RunLength, DeflateMethod::Literals, DeflateMethod::Matching,
                                           DeflateMethod::Fast, DeflateMethod::Strongest}) {
            // Each method must produce pieces that join into one valid zlib stream. A break at any
            // segment boundary would fail uncompress or its checksum.
            const png::CompressedImageData data = png::compressImageDataWith(image, png::FilterRule::None, method);
            ASSERT_EQ(inflatedImageData(data, expected.size()), expected)
                << (photoLike ? "photograph-like" : "noise") << ", method " << int(method);
        }
    }
}

// The default choice of filters and method for large pictures, read back by libpng.
TEST(PngCodec, LargePicturesAreWrittenAsLibpngReadsThem)
{
    for (const bool photoLike : {false, true}) {
        const pngtest::PngSpec spec = largePicture(photoLike);
        png::PngImage image = png::decodePng(pngtest::writePng(spec));
        image.pixelsChanged = true;
        for (const bool fast : {false, true}) {
            // Both the default and the fast settings must give files libpng reads back as the
            // original rows.
            const std::vector<std::uint8_t> written = png::EncodedPng(image, {.fast = fast}).bytes();
            ASSERT_EQ(pngtest::libpngRows(written), spec.rows) << (photoLike ? "photograph-like" : "noise")
                                                               << (fast ? ", --fast" : "");
        }
    }
}

TEST(PngCodec, ChunksStayInPlaceAndUnknownOnesUnsafeToCopyAreLeftOut)
{
    pngtest::PngSpec spec = randomPicture({ColourType::Rgb, 8}, 9, 4, false, 7);
    const std::vector<std::uint8_t> gamma{0, 0, 0xB1, 0x8F};
    const std::vector<std::uint8_t> text{'A', 0, 'b'};
    // Both test chunks are ancillary (lowercase first letter). teSt has a lowercase fourth letter,
    // so it may be copied when unknown. teST has an uppercase fourth letter, so an editor that
    // does not know it must drop it.
    spec.early = {png::makeChunk("gAMA", gamma), png::makeChunk("teSt", text), png::makeChunk("teST", text)};
    // These come after the image data and must stay there when written again.
    spec.late = {png::makeChunk("tEXt", text), png::makeChunk("tIME", std::vector<std::uint8_t>(7, 1))};
    const std::vector<std::uint8_t> file = pngtest::writePng(spec);
    png::PngImage image = png::decodePng(file);
    image.pixelsChanged = true;
    const std::vector<std::uint8_t> written = png::EncodedPng(image).bytes();
    EXPECT_EQ(pngtest::chunkNames(written),
              (std::vector<std::string>{"IHDR", "gAMA", "teSt", "IDAT", "tEXt", "tIME", "IEND"}));
    std::vector<std::vector<std::uint8_t>> expected = pngtest::chunksBesidesImageData(file);
    // Index 3 is teST, after IHDR, gAMA and teSt; every other chunk must come through unchanged.
    expected.erase(expected.begin() + 3); // teST
    EXPECT_EQ(pngtest::chunksBesidesImageData(written), expected);
}

TEST(PngCodec, DamagedAndUnsupportedFilesAreRefusedWithTheReason)
{
    const pngtest::PngSpec spec = randomPicture({ColourType::Rgb, 8}, 4, 4, false, 3);
    const std::vector<std::uint8_t> good = pngtest::writePng(spec);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        graphics::ErrorCode reason;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, graphics::ErrorCode::PngNoSignature});
    // IEND is 12 bytes, so dropping 20 also removes the last 8 bytes of the image data chunk,
    // whose stated length then runs past the end.
    cases.push_back({"cut inside IDAT", {good.begin(), good.end() - 20}, graphics::ErrorCode::PngChunkPastEnd});
    std::vector<std::uint8_t> flipped = good;
    // The 33 bytes of signature and IHDR come first, so byte 45 lies in the data of the next chunk
    // and its CRC no longer matches.
    flipped[45] ^= 1; // inside the image data
    cases.push_back({"CRC", flipped, graphics::ErrorCode::PngChunkDamaged});
    // Drops exactly the 12-byte IEND: length, type and CRC with no data.
    std::vector<std::uint8_t> noEnd(good.begin(), good.end() - 12);
    cases.push_back({"no IEND", noEnd, graphics::ErrorCode::PngNoEnd});
    std::vector<std::uint8_t> animated = good;
    const std::vector<std::uint8_t> actl = png::makeChunk("acTL", std::vector<std::uint8_t>(8, 0));
    // Offset 33 is just past the signature (8) and the 25-byte IHDR, so the chunk comes before any
    // image data.
    animated.insert(animated.begin() + 33, actl.begin(), actl.end());
    cases.push_back({"APNG", animated, graphics::ErrorCode::PngAnimated});
    std::vector<std::uint8_t> critical = good;
    // An uppercase first letter marks the chunk critical, and decodePng does not know it.
    const std::vector<std::uint8_t> unknown = png::makeChunk("ABCD", {});
    critical.insert(critical.begin() + 33, unknown.begin(), unknown.end());
    cases.push_back({"unknown critical chunk", critical, graphics::ErrorCode::PngUnknownCritical});
    // A header promising 2^28 rows of 1 pixel over a few bytes of data.
    pngtest::PngSpec tall = randomPicture({ColourType::Grey, 1}, 1, 1, false, 4);
    std::vector<std::uint8_t> huge = pngtest::writePng(tall);
    // IHDR data starts at offset 16 with the width. Bytes 20 to 23 are the big-endian height, now
    // 0x10000000.
    huge[20] = 0x10, huge[21] = huge[22] = huge[23] = 0;
    // The 13 IHDR data bytes are wrapped in a new chunk with a matching CRC and copied over the
    // old one at offset 8. Only the promised size is wrong, not the checksum.
    const std::vector<std::uint8_t> ihdr = png::makeChunk("IHDR", {huge.begin() + 16, huge.begin() + 29});
    std::copy(ihdr.begin(), ihdr.end(), huge.begin() + 8);
    // The few bytes of data must be found too short for 2^28 rows.
    cases.push_back({"bomb", huge, graphics::ErrorCode::PngDataTooShort});

    // Each case must throw EInvalidGraphic with its code. A normal return is reported by name, and
    // any other exception escapes and fails the test.
    for (const Case& c : cases) {
        try {
            png::decodePng(c.bytes);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const graphics::EInvalidGraphic& e) {
            EXPECT_EQ(e.causeCode(), c.reason) << c.name << ": " << e.cause();
        }
    }
}

} // namespace
