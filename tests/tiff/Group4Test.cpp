// SPDX-License-Identifier: GPL-2.0-or-later
// Our Group 4 encoder against libtiff's: the same bytes for pages of every
// kind of run (none, single pixels, runs past the longest make-up code, rows
// that end inside a byte or a 64-pixel word), and what libtiff decodes from
// them is the page.

#include "engine/tiff/Group4.h"
#include "tests/support/TempFolder.h"
#include "tests/tiff/RawStrip.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <functional>
#include <random>

namespace {

struct Page {
    std::uint32_t width = 0;
    std::uint32_t rows = 0;
    std::vector<std::uint8_t> bits; // rows of (width + 7) / 8 bytes, 1 = black

    std::size_t rowBytes() const { return (std::size_t(width) + 7) / 8; }
    void set(std::uint32_t x, std::uint32_t y)
    {
        bits[std::size_t(y) * rowBytes() + x / 8] |= std::uint8_t(0x80u >> (x % 8));
    }
};

Page blank(std::uint32_t width, std::uint32_t rows)
{
    Page page{width, rows, {}};
    page.bits.assign(page.rowBytes() * rows, 0);
    return page;
}

// Each pixel black with the given chance in a thousand.
Page noise(std::uint32_t width, std::uint32_t rows, unsigned perThousand, unsigned seed)
{
    Page page = blank(width, rows);
    std::mt19937 random(seed);
    for (std::uint32_t y = 0; y < rows; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            if (random() % 1000 < perThousand)
                page.set(x, y);
    return page;
}

// Lines of text-like marks: rectangles that shift a little from row to row,
// so that vertical, pass and horizontal modes all occur.
Page text(std::uint32_t width, std::uint32_t rows, unsigned seed)
{
    Page page = blank(width, rows);
    std::mt19937 engine(seed);
    const auto random = [&engine] { return std::uint32_t(engine()); };
    for (int mark = 0; mark < 400; ++mark) {
        const std::uint32_t x0 = random() % width;
        const std::uint32_t y0 = random() % rows;
        const std::uint32_t w = 1 + random() % 40;
        const std::uint32_t h = 1 + random() % 30;
        for (std::uint32_t y = y0; y < std::min(rows, y0 + h); ++y) {
            const std::uint32_t shift = (y - y0) * (random() % 3) / 4;
            for (std::uint32_t x = x0 + shift; x < std::min(width, x0 + shift + w); ++x)
                page.set(x, y);
        }
    }
    return page;
}

// A new file for one page of Group 4 data in one strip.
TIFF* openGroup4Page(const Page& page, const std::string& path)
{
    TIFF* out = TIFFOpen(path.c_str(), "w");
    TIFFSetField(out, TIFFTAG_IMAGEWIDTH, page.width);
    TIFFSetField(out, TIFFTAG_IMAGELENGTH, page.rows);
    TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, page.rows);
    return out;
}

// libtiff's encoding of the page as one strip.
std::vector<std::uint8_t> libtiffGroup4(const Page& page, const std::string& path)
{
    TIFF* out = openGroup4Page(page, path);
    std::vector<std::uint8_t> copy = page.bits;
    EXPECT_EQ(TIFFWriteEncodedStrip(out, 0, copy.data(), tmsize_t(copy.size())), tmsize_t(copy.size()));
    return tifftest::closeAndReadRawStrip(out, path);
}

// What libtiff decodes from the given Group 4 data for a page of this size.
std::vector<std::uint8_t> libtiffDecode(const Page& page, const std::vector<std::uint8_t>& encoded,
                                        const std::string& path)
{
    TIFF* out = openGroup4Page(page, path);
    std::vector<std::uint8_t> copy = encoded;
    TIFFWriteRawStrip(out, 0, copy.data(), tmsize_t(copy.size()));
    TIFFClose(out);
    TIFF* in = TIFFOpen(path.c_str(), "r");
    std::vector<std::uint8_t> decoded(page.bits.size());
    EXPECT_EQ(TIFFReadEncodedStrip(in, 0, decoded.data(), tmsize_t(decoded.size())), tmsize_t(decoded.size()));
    TIFFClose(in);
    return decoded;
}

struct Case {
    const char* name;
    std::function<Page()> make;
};

const Case kCases[] = {
    {"white", [] { return blank(1728, 40); }},
    {"black", [] { return noise(1728, 40, 1000, 1); }},
    {"one_pixel_wide", [] { return noise(1, 50, 500, 2); }},
    {"width_inside_a_byte", [] { return noise(13, 60, 400, 3); }},
    {"width_inside_a_word", [] { return noise(100, 60, 300, 4); }},
    {"sparse_dots", [] { return noise(2480, 30, 5, 5); }},
    {"dense_noise", [] { return noise(997, 40, 500, 6); }},
    {"text", [] { return text(2480, 300, 7); }},
    // Every length of run up to 2700 in both colours, laid row after row:
    // every terminating and make-up code is used.
    {"every_run_length", [] {
         Page page = blank(9000, 820);
         std::uint64_t at = 0;
         for (std::uint32_t length = 1; length <= 2700; ++length) {
             at += length; // white
             for (std::uint64_t p = at; p < at + length; ++p)
                 page.set(std::uint32_t(p % page.width), std::uint32_t(p / page.width));
             at += length;
         }
         return page;
     }},
    // Runs past 2560 pixels take several make-up codes.
    {"long_runs", [] {
         Page page = noise(12000, 8, 0, 8);
         for (std::uint32_t x : {0u, 2623u, 2624u, 5185u, 7809u, 11999u})
             page.set(x, 3);
         for (std::uint32_t x = 2560; x < 9000; ++x)
             page.set(x, 5);
         return page;
     }},
};

class Group4 : public ::testing::TestWithParam<Case> {
  protected:
    testsupport::TempFolder folder_;
};

TEST_P(Group4, EncodesAsLibtiffDoes)
{
    const Page page = GetParam().make();
    const std::vector<std::uint8_t> ours = tiffile::encodeGroup4(page.bits, page.width, page.rows);
    EXPECT_TRUE(ours == libtiffGroup4(page, folder_.file("libtiff.tif")))
        << ours.size() << " bytes, libtiff's " << libtiffGroup4(page, folder_.file("libtiff.tif")).size();
    EXPECT_TRUE(libtiffDecode(page, ours, folder_.file("ours.tif")) == page.bits);
}

// Bits past the width mean nothing: set or not, the data is the same.
TEST(Group4Padding, BitsPastTheWidthAreIgnored)
{
    for (const Case& c : kCases) {
        const Page page = c.make();
        if (page.width % 8 == 0)
            continue; // rows end on a byte
        Page padded = page;
        for (std::uint32_t y = 0; y < page.rows; ++y)
            padded.bits[std::size_t(y) * page.rowBytes() + page.rowBytes() - 1] |=
                std::uint8_t(0xFFu >> (page.width % 8));
        EXPECT_TRUE(tiffile::encodeGroup4(padded.bits, page.width, page.rows) ==
                    tiffile::encodeGroup4(page.bits, page.width, page.rows))
            << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, Group4, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

} // namespace
