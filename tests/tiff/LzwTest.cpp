// SPDX-License-Identifier: GPL-2.0-or-later
// Our LZW against libtiff's: the same bytes encoded, the same bytes decoded,
// on data that fills the table, trips the ratio check, or barely starts.

#include "engine/tiff/Lzw.h"
#include "tests/support/TempFolder.h"
#include "tests/tiff/RawStrip.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <functional>
#include <random>

namespace {

// libtiff's encoding of the bytes as one strip of a grey 8-bit picture one row high.
std::vector<std::uint8_t> libtiffLzw(const std::vector<std::uint8_t>& bytes, const std::string& path)
{
    TIFF* out = TIFFOpen(path.c_str(), "w");
    TIFFSetField(out, TIFFTAG_IMAGEWIDTH, std::uint32_t(bytes.size()));
    TIFFSetField(out, TIFFTAG_IMAGELENGTH, 1u);
    TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, 1u);
    std::vector<std::uint8_t> copy = bytes;
    EXPECT_EQ(TIFFWriteEncodedStrip(out, 0, copy.data(), tmsize_t(copy.size())), tmsize_t(copy.size()));
    return tifftest::closeAndReadRawStrip(out, path);
}

struct Data {
    const char* name;
    std::function<std::vector<std::uint8_t>()> make;
};

std::vector<std::uint8_t> randomBytes(std::size_t count, unsigned values, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(count);
    for (std::uint8_t& b : bytes)
        b = std::uint8_t(random() % values);
    return bytes;
}

const Data kData[] = {
    {"one_byte", [] { return std::vector<std::uint8_t>{42}; }},
    {"zeros", [] { return std::vector<std::uint8_t>(300000, 0); }},
    {"noise_trips_the_ratio_check", [] { return randomBytes(200000, 256, 1); }},
    {"four_values_fill_the_table", [] { return randomBytes(300000, 4, 2); }},
    {"ramp",
     [] {
         std::vector<std::uint8_t> bytes(150000);
         for (std::size_t i = 0; i < bytes.size(); ++i)
             bytes[i] = std::uint8_t((i * 7 / 13) ^ (i / 1000));
         return bytes;
     }},
};

class Lzw : public ::testing::TestWithParam<Data> {
  protected:
    testsupport::TempFolder folder_;
};

TEST_P(Lzw, EncodesAsLibtiffDoes)
{
    const std::vector<std::uint8_t> bytes = GetParam().make();
    tiffile::LzwEncoder encoder;
    const std::vector<std::uint8_t> ours = encoder.encode(bytes);
    EXPECT_TRUE(ours == libtiffLzw(bytes, folder_.file("one.tif")));
    // The encoder's table starts empty for the next block.
    EXPECT_TRUE(encoder.encode(bytes) == ours);
}

TEST_P(Lzw, DecodesLibtiffsData)
{
    const std::vector<std::uint8_t> bytes = GetParam().make();
    const std::vector<std::uint8_t> encoded = libtiffLzw(bytes, folder_.file("one.tif"));
    std::vector<std::uint8_t> decoded(bytes.size());
    ASSERT_TRUE(tiffile::decodeLzw(encoded, decoded));
    EXPECT_TRUE(decoded == bytes);
    // Only as much as is asked for is read, as libtiff reads a strip.
    std::vector<std::uint8_t> start(bytes.size() / 2);
    ASSERT_TRUE(tiffile::decodeLzw(encoded, start));
    EXPECT_TRUE(std::equal(start.begin(), start.end(), bytes.begin()));
    // Data that ends too soon is left to libtiff.
    std::vector<std::uint8_t> more(bytes.size() + 1);
    EXPECT_FALSE(tiffile::decodeLzw(encoded, more));
}

// Mapping the literal codes gives data of the same length that decodes to
// the mapped bytes (codes widen after literals too: each must stay in place).
TEST_P(Lzw, MapsLiteralsInPlace)
{
    const std::vector<std::uint8_t> bytes = GetParam().make();
    std::vector<std::uint8_t> encoded = libtiffLzw(bytes, folder_.file("one.tif"));
    const std::size_t length = encoded.size();
    tiffile::ByteTable complement{};
    for (unsigned b = 0; b < 256; ++b)
        complement[b] = std::uint8_t(~b);
    ASSERT_TRUE(tiffile::mapLzwBytes(encoded, complement, bytes.size()));
    EXPECT_EQ(encoded.size(), length);
    std::vector<std::uint8_t> decoded(bytes.size());
    ASSERT_TRUE(tiffile::decodeLzw(encoded, decoded));
    for (std::uint8_t& b : decoded)
        b = std::uint8_t(~b);
    EXPECT_TRUE(decoded == bytes);
    // Data that ends too soon, or is damaged after many literals, is left
    // exactly as it was.
    const std::vector<std::uint8_t> original = libtiffLzw(bytes, folder_.file("two.tif"));
    std::vector<std::uint8_t> cut(original.begin(), original.begin() + std::ptrdiff_t(original.size() / 2));
    const std::vector<std::uint8_t> cutBefore = cut;
    EXPECT_FALSE(tiffile::mapLzwBytes(cut, complement, bytes.size()));
    EXPECT_TRUE(cut == cutBefore);
    if (original.size() >= 16) {
        // 24 bits of ones hold a whole code that names nothing yet.
        std::vector<std::uint8_t> damaged = original;
        std::fill_n(damaged.begin() + std::ptrdiff_t(damaged.size() * 3 / 4), 3, std::uint8_t(0xFF));
        const std::vector<std::uint8_t> damagedBefore = damaged;
        EXPECT_FALSE(tiffile::mapLzwBytes(damaged, complement, bytes.size()));
        EXPECT_TRUE(damaged == damagedBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Data, Lzw, ::testing::ValuesIn(kData),
                         [](const ::testing::TestParamInfo<Data>& row) { return std::string(row.param.name); });

} // namespace
