// SPDX-License-Identifier: GPL-2.0-or-later
// The RLE encoder writes the shortest stream for the pixels: re-encoding every
// RLE file of the BMP Suite without a pixel change gives a stream no longer
// than the file's own (pixels it left unwritten stay unwritten), and on random
// rows the stream is exactly as long as a plain quadratic search finds best.

#include "BmpBytes.h"
#include "tests/support/Files.h"
#include "CorpusFiles.h"

#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/BmpFileLayout.h"
#include "engine/graphics/BmpRle.h"
#include "engine/graphics/BmpRleEncoder.h"
#include "engine/graphics/Errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

using namespace graphics;
using testsupport::readFile;
using bmptest::u16At;
using bmptest::u32At;

namespace {

// Files of the suite (any folder) whose header says RLE4, RLE8 or OS/2 RLE24.
std::vector<std::string> suiteRleFiles()
{
    std::vector<std::string> files;
    // A folder that does not exist is skipped, so a suite without b/ still runs.
    for (const char* folder : {"g", "q", "b"}) {
        const std::filesystem::path dir = bmptest::suiteDir() + "/" + folder;
        if (!std::filesystem::is_directory(dir))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const std::vector<std::uint8_t> bytes = readFile(entry.path().string());
            // Files shorter than 34 bytes cannot hold the depth at 28 and the compression at 30,
            // and headers under 16 bytes are skipped too.
            if (bytes.size() < 34 || u32At(bytes, 14) < 16)
                continue;
            const std::uint32_t compression = u32At(bytes, 30);
            const std::uint16_t depth = u16At(bytes, 28);
            // Compression 1 is RLE8 and 2 is RLE4; 4 counts only at 24 bits per pixel, as OS/2
            // RLE24.
            if (compression == 1 || compression == 2 || (compression == 4 && depth == 24))
                files.push_back(std::string(folder) + "/" + entry.path().filename().string());
        }
    }
    // Directory order is unspecified, so the list is sorted to keep the test parameters in the
    // same order on each run.
    std::sort(files.begin(), files.end());
    return files;
}

class SuiteRleFile : public testing::TestWithParam<std::string> {};

TEST_P(SuiteRleFile, ReencodedStreamIsNoLongerAndGivesThePixelsBack)
{
    const std::vector<std::uint8_t> file = readFile(bmptest::suiteDir() + "/" + GetParam());
    Bitmap bitmap;
    try {
        bitmap = decodeBmp(file);
    } catch (const EInvalidGraphic&) {
        // A refused file from g/ is a failure, while refusals from q/ and b/ are skipped.
        if (GetParam().starts_with("g/"))
            FAIL() << "a good file is refused";
        GTEST_SKIP() << "refused by the reader";
    }
    // The decoder keeps the file's bytes before and after the stream as head and tail; encodeBmp
    // writes them back around a new stream.
    const std::shared_ptr<const BmpFileLayout>& layout = bitmap.fileLayout();
    ASSERT_TRUE(layout);
    ASSERT_NE(layout->encoding, BmpEncoding::Plain);

    const std::vector<std::uint8_t> again = encodeBmp(bitmap);
    // The stream length is whatever remains between head and tail. For example, a 3000-byte result
    // with a 1078-byte head and no tail has a 1922-byte stream, which must not exceed the source's
    // dataSize.
    const std::size_t stream = again.size() - layout->head.size() - layout->tail.size();
    EXPECT_LE(stream, layout->dataSize);

    const Bitmap reread = decodeBmp(again);
    EXPECT_EQ(reread, bitmap);
    ASSERT_TRUE(reread.fileLayout());
    EXPECT_EQ(reread.fileLayout()->skipped, layout->skipped) << "unwritten pixels stay unwritten";
}

INSTANTIATE_TEST_SUITE_P(BmpSuite, SuiteRleFile, testing::ValuesIn(suiteRleFiles()),
                         [](const testing::TestParamInfo<std::string>& file) {
                             // The folder's first letter is prefixed so that files with the same
                             // name in different folders get distinct test names.
                             return file.param.substr(0, 1) + bmptest::testNameFor(file.param);
                         });

// The shortest encoding of one row, by trying every code at every position.
std::size_t shortestRow(const std::vector<std::uint32_t>& row, BmpEncoding encoding)
{
    const std::size_t n = row.size();
    std::vector<std::size_t> best(n + 1, SIZE_MAX);
    best[0] = 0;
    // For RLE4, an encoded run repeats two nibbles, so each pixel must equal the one two places
    // before. The other encodings need every pixel in [x, y) equal to row[x].
    const auto runFits = [&](std::size_t x, std::size_t y) {
        for (std::size_t i = x + 1; i < y; ++i)
            if (encoding == BmpEncoding::Rle4 ? (i >= x + 2 && row[i] != row[i - 2]) : row[i] != row[x])
                return false;
        return true;
    };
    for (std::size_t x = 0; x < n; ++x)
        for (std::size_t y = x + 1; y <= std::min(n, x + 255); ++y) {
            if (runFits(x, y))
                best[y] = std::min(best[y], best[x] + (encoding == BmpEncoding::Rle24 ? 4 : 2));
            const std::size_t k = y - x;
            if (k >= 3) {
                // An absolute run has a 2-byte escape and its data padded to an even length. For
                // k=3, RLE4 costs 2+2, RLE8 costs 2+3+1, and RLE24 costs 2+9+1.
                const std::size_t data = encoding == BmpEncoding::Rle4 ? (k + 1) / 2
                                         : encoding == BmpEncoding::Rle8 ? k
                                                                          : 3 * k;
                best[y] = std::min(best[y], best[x] + 2 + data + data % 2);
            }
        }
    return best[n];
}

struct RandomCase {
    BmpEncoding encoding;
    PixelFormat format;
    const char* name;
};

// Gives gtest the case's name when it prints a parameter.
void PrintTo(const RandomCase& c, std::ostream* os)
{
    *os << c.name;
}

class RandomRows : public testing::TestWithParam<RandomCase> {};

// Rows mixing runs, alternating pairs (dithering) and noise, over few values.
std::vector<std::uint32_t> randomRow(std::mt19937& random, int width, std::uint32_t values)
{
    // Returns a value in [0, below); below must not be 0.
    const auto next = [&random](std::uint32_t below) { return static_cast<std::uint32_t>(random() % below); };
    std::vector<std::uint32_t> row;
    while (static_cast<int>(row.size()) < width) {
        const std::uint32_t a = next(values);
        const std::uint32_t b = next(values);
        // In one draw out of four the length falls between 1 and 300; otherwise it falls between 1
        // and 6.
        const int length = 1 + static_cast<int>(next(next(4) == 0 ? 300 : 6));
        // Kind 0 repeats a, kind 1 alternates a and b, and kind 2 draws a new value for each
        // pixel.
        const std::uint32_t kind = next(3);
        for (int i = 0; i < length && static_cast<int>(row.size()) < width; ++i)
            row.push_back(kind == 0 ? a : kind == 1 ? (i % 2 == 0 ? a : b) : next(values));
    }
    return row;
}

TEST_P(RandomRows, StreamIsTheShortestAndGivesThePixelsBack)
{
    const RandomCase c = GetParam();
    // A fixed seed makes every run build the same 40 pictures.
    std::mt19937 random(1234);
    for (int round = 0; round < 40; ++round) {
        const int width = 1 + static_cast<int>(random() % 700);
        const int height = 1 + static_cast<int>(random() % 4);
        Bitmap bitmap(width, height, c.format);
        // Each of the height-1 earlier rows ends with a 2-byte end of line, and the last row ends
        // with the 2-byte end of bitmap; height 3 gives 6 bytes.
        std::size_t expected = 2 * std::size_t(height - 1) + 2; // ends of line, end of bitmap
        for (int y = height - 1; y >= 0; --y) {
            const std::vector<std::uint32_t> row =
                randomRow(random, width, c.encoding == BmpEncoding::Rle24 ? 3 : c.encoding == BmpEncoding::Rle4 ? 16 : 5);
            std::uint8_t* bytes = bitmap.row(y).data();
            for (int x = 0; x < width; ++x) {
                const std::uint32_t v = row[std::size_t(x)];
                // An even x goes into the high nibble and an odd x into the low nibble of byte
                // x/2, keeping the other nibble. For example, x=3 with v=9 sets the low nibble of
                // byte 1.
                if (c.encoding == BmpEncoding::Rle4)
                    bytes[x / 2] = static_cast<std::uint8_t>(x % 2 == 0 ? (bytes[x / 2] & 0x0F) | (v << 4)
                                                                        : (bytes[x / 2] & 0xF0) | v);
                else if (c.encoding == BmpEncoding::Rle8)
                    bytes[x] = static_cast<std::uint8_t>(v);
                else
                    std::fill_n(bytes + 3 * x, 3, static_cast<std::uint8_t>(v * 80));
            }
            expected += shortestRow(row, c.encoding);
        }
        const std::vector<std::uint8_t> stream = encodeRle(bitmap, c.encoding);
        ASSERT_EQ(stream.size(), expected) << "width " << width << ", height " << height;
        Bitmap decoded(width, height, c.format);
        // An empty result means the stream skipped no pixels.
        EXPECT_TRUE(decodeRle(stream, c.encoding, decoded).empty());
        ASSERT_TRUE(decoded == bitmap);
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, RandomRows,
                         testing::Values(RandomCase{BmpEncoding::Rle4, PixelFormat::Bit4, "Rle4"},
                                         RandomCase{BmpEncoding::Rle8, PixelFormat::Bit8, "Rle8"},
                                         RandomCase{BmpEncoding::Rle24, PixelFormat::Bit24, "Rle24"}),
                         [](const testing::TestParamInfo<RandomCase>& c) { return std::string(c.param.name); });

// Holes anywhere (rows apart, a row's end, the picture's end) are skipped again,
// exactly those.
TEST(RleHoles, UnwrittenPixelsThatStayZeroAreSkippedAgain)
{
    std::mt19937 random(99);
    for (int round = 0; round < 60; ++round) {
        const int width = 1 + static_cast<int>(random() % 600);
        const int height = 1 + static_cast<int>(random() % 300);
        Bitmap bitmap(width, height, PixelFormat::Bit8);
        std::vector<bool> skipped(std::size_t(width) * std::size_t(height), false);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Holes form bands 7 rows high and 50 columns wide, and every third band is a
                // hole, shifted by round. At round 0, the pixel at x=0, y=0 is a hole.
                const bool hole = (y / 7 + x / 50 + round) % 3 == 0;
                skipped[std::size_t(y) * std::size_t(width) + std::size_t(x)] = hole;
                // Written pixels take values 1 to 4, so none of them is 0 like a hole.
                bitmap.row(y)[std::size_t(x)] = static_cast<std::uint8_t>(hole ? 0 : 1 + (x / 3) % 4);
            }
        // Passing the skipped mask lets the encoder leave exactly those pixels unwritten, provided
        // they are still 0.
        const std::vector<std::uint8_t> stream = encodeRle(bitmap, BmpEncoding::Rle8, &skipped);
        Bitmap decoded(width, height, PixelFormat::Bit8);
        const RleSkippedPixels holes = decodeRle(stream, BmpEncoding::Rle8, decoded);
        ASSERT_TRUE(decoded == bitmap);
        // The holes the decoder reports must match the mask exactly, with none added and none
        // lost.
        ASSERT_EQ(holes, skipped) << "width " << width << ", height " << height;
    }
}

// A large picture that is mostly holes: the shortest stream would be shorter
// than the reader accepts for its size; it is padded after its end, and the
// file written reads back.
TEST(RleHoles, AFileOfMostlyHolesIsWrittenSoThatItReadsBack)
{
    bmptest::BmpFields fields;
    fields.width = 2048;
    fields.height = 1024;
    fields.bitsPerPixel = 8;
    fields.compression = 1; // RLE8
    fields.palette = {0x000000, 0xFFFFFF};
    fields.pixels = {0, 2, 5, 0, 3, 1, 0, 1}; // a delta, three white pixels, end of bitmap
    // The stream is padded with zeros to 2048*1024/128+64 = 16448 bytes, and imageSize records
    // that padded length.
    fields.pixels.resize(std::size_t(2048) * 1024 / 128 + 64, 0);
    fields.imageSize = static_cast<std::uint32_t>(fields.pixels.size());
    const std::vector<std::uint8_t> file = bmptest::bmpBytes(fields);
    const Bitmap bitmap = decodeBmp(file);
    const std::vector<std::uint8_t> again = encodeBmp(bitmap);
    // The re-encoded file may be no larger than the source, and it must still decode without
    // throwing.
    EXPECT_LE(again.size(), file.size());
    Bitmap reread;
    ASSERT_NO_THROW(reread = decodeBmp(again));
    EXPECT_TRUE(reread == bitmap);
}

TEST(RleHoles, AHoleThatNowHoldsAColourIsWritten)
{
    Bitmap bitmap(4, 1, PixelFormat::Bit8);
    // Every pixel is marked as skipped, but pixel 2 now holds 7, so the encoder must write it; the
    // decoded row must match with the other three at 0.
    std::vector<bool> skipped{true, true, true, true};
    bitmap.row(0)[2] = 7;
    const std::vector<std::uint8_t> stream = encodeRle(bitmap, BmpEncoding::Rle8, &skipped);
    Bitmap decoded(4, 1, PixelFormat::Bit8);
    decodeRle(stream, BmpEncoding::Rle8, decoded);
    EXPECT_TRUE(decoded == bitmap);
}

} // namespace
