// SPDX-License-Identifier: GPL-2.0-or-later
// Our deflate of Huffman-coded bytes and runs: every kind of data inflates back
// exactly with zlib (alone, and as segments joined into one stream), codes are
// complete and within their length, and runs and skewed bytes compress as they should.

#include "engine/png/LiteralDeflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using png::literal_deflate::kBlockBytes;
using png::literal_deflate::kMinRun;

// Inflates raw deflate data with zlib; fails the test on any error.
Bytes inflated(const std::vector<graphics::PixelBytes>& segments, std::size_t expected)
{
    Bytes all;
    for (const graphics::PixelBytes& s : segments)
        all.insert(all.end(), s.begin(), s.end());
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
    Bytes out(expected + 16);
    z.next_in = all.data();
    z.avail_in = static_cast<uInt>(all.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&z, Z_FINISH);
    EXPECT_EQ(result, Z_STREAM_END) << (z.msg != nullptr ? z.msg : "");
    EXPECT_EQ(z.avail_in, 0u) << "bytes after the final block";
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

struct DataCase {
    const char* name;
    std::function<Bytes()> make;
};

Bytes randomBytes(std::size_t n, std::uint32_t seed, unsigned spread)
{
    std::mt19937 random(seed);
    Bytes b(n);
    for (auto& v : b)
        v = static_cast<std::uint8_t>(spread >= 256 ? random() : random() % spread);
    return b;
}

// Small values around zero, as filtered photographs are, with runs of zeros
// of every length around the thresholds.
Bytes filteredLike(std::size_t n, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::geometric_distribution<int> small(0.3);
    Bytes b;
    while (b.size() < n) {
        if (random() % 16 == 0) {
            const std::size_t run = random() % 700;
            b.insert(b.end(), std::min(run, n - b.size()), std::uint8_t(random() % 2 ? 0 : 0xFF));
        } else {
            const int v = small(random);
            b.push_back(static_cast<std::uint8_t>(random() % 2 ? v : -v));
        }
    }
    return b;
}

const DataCase kData[] = {
    {"empty", [] { return Bytes{}; }},
    {"one_byte", [] { return Bytes{42}; }},
    {"two_symbols", [] { return randomBytes(1000, 1, 2); }},
    {"one_symbol_block", [] { return Bytes(kBlockBytes, 7); }},
    {"zeros_over_many_blocks", [] { return Bytes(5 * kBlockBytes + 123, 0); }},
    {"noise_stored", [] { return randomBytes(3 * kBlockBytes + 5, 2, 256); }},
    {"skewed", [] { return randomBytes(200000, 3, 5); }},
    {"filtered_like", [] { return filteredLike(1 << 20, 4); }},
    {"runs_at_every_length",
     [] {
         Bytes b;
         for (std::size_t length = 1; length < 800; ++length) {
             b.push_back(static_cast<std::uint8_t>(length));
             b.insert(b.end(), length, static_cast<std::uint8_t>(length));
         }
         return b;
     }},
    {"run_across_blocks",
     [] {
         Bytes b = randomBytes(kBlockBytes - 20, 5, 256);
         b.insert(b.end(), 100, 9);
         const Bytes tail = randomBytes(1000, 6, 256);
         b.insert(b.end(), tail.begin(), tail.end());
         return b;
     }},
    {"run_just_below_and_at_the_minimum",
     [] {
         Bytes b{1};
         b.insert(b.end(), kMinRun - 1, 2);
         b.push_back(3);
         b.insert(b.end(), kMinRun + 1, 3);
         b.push_back(4);
         return b;
     }},
};

void PrintTo(const DataCase& c, std::ostream* out)
{
    *out << c.name;
}

class EveryData : public ::testing::TestWithParam<DataCase> {};

INSTANTIATE_TEST_SUITE_P(Data, EveryData, ::testing::ValuesIn(kData), [](const auto& p) { return std::string(p.param.name); });

TEST_P(EveryData, InflatesBackWhole)
{
    const Bytes data = GetParam().make();
    const std::vector<graphics::PixelBytes> stream{png::deflateLiterals(data, true)};
    EXPECT_EQ(inflated(stream, data.size()), data);
    EXPECT_LE(stream[0].size(), data.size() + 5 * (data.size() / kBlockBytes + 1) + 1) << "never above stored";
}

// Segments compressed apart and joined, as the threads of the encoder do,
// with a segment boundary anywhere (also inside a run).
TEST_P(EveryData, InflatesBackAsSegmentsOfOneStream)
{
    const Bytes data = GetParam().make();
    for (const std::size_t cut : {std::size_t(1), data.size() / 3, data.size() / 2 + 7}) {
        if (cut >= data.size())
            continue;
        const std::vector<graphics::PixelBytes> stream{
            png::deflateLiterals(std::span(data).first(cut), false),
            png::deflateLiterals(std::span(data).subspan(cut), true),
        };
        EXPECT_EQ(inflated(stream, data.size()), data) << "cut at " << cut;
    }
    const std::vector<graphics::PixelBytes> emptyFirst{png::deflateLiterals({}, false), png::deflateLiterals(data, true)};
    EXPECT_EQ(inflated(emptyFirst, data.size()), data);
}

TEST(LiteralDeflate, CodesAreCompleteAndWithinTheirLength)
{
    std::mt19937 random(7);
    for (int trial = 0; trial < 3000; ++trial) {
        const std::size_t count = trial % 3 == 0 ? 19 : 286;
        const unsigned maxBits = count == 19 ? 7 : (trial % 2 ? 12 : 15);
        std::vector<std::uint32_t> frequencies(count);
        const unsigned scale = 1u << (random() % 24);
        for (auto& f : frequencies)
            f = random() % 3 == 0 ? 0u : static_cast<std::uint32_t>(1 + random() % scale);
        if (trial % 5 == 0) // at most one symbol used
            std::fill(frequencies.begin() + 1, frequencies.end(), 0u);
        std::vector<std::uint8_t> lengths(count);
        png::literal_deflate::codeLengths(frequencies.data(), count, maxBits, lengths.data());
        double kraft = 0;
        int coded = 0;
        for (std::size_t s = 0; s < count; ++s) {
            ASSERT_LE(lengths[s], maxBits);
            if (frequencies[s] != 0) {
                ASSERT_NE(lengths[s], 0) << "symbol " << s;
            }
            if (lengths[s] != 0) {
                kraft += 1.0 / double(1u << lengths[s]);
                ++coded;
            }
        }
        ASSERT_GE(coded, 2);
        ASSERT_EQ(kraft, 1.0) << "trial " << trial;
    }
}

// zlib's Huffman-only deflate of data, raw: what this coder replaces.
std::size_t zlibHuffmanOnlySize(const Bytes& data)
{
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_HUFFMAN_ONLY), Z_OK);
    Bytes out(deflateBound(&z, static_cast<uLong>(data.size())));
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    const std::size_t size = z.total_out;
    deflateEnd(&z);
    return size;
}

TEST(LiteralDeflate, RunsCostLittleAndBytesNoMoreThanZlibsHuffmanCoding)
{
    // A long run costs a few bits per 258 bytes.
    EXPECT_LT(png::deflateLiterals(Bytes(1 << 20, 0), true).size(), 3000u);
    // Bytes coded one by one: as small as zlib's Huffman-only coding within
    // 1 % (its blocks are cut elsewhere); with runs, smaller.
    for (const Bytes& data : {randomBytes(1 << 20, 8, 2), randomBytes(1 << 20, 9, 5), randomBytes(1 << 20, 10, 256),
                              filteredLike(1 << 20, 11)}) {
        const std::size_t ours = png::deflateLiterals(data, true).size();
        const std::size_t zlib = zlibHuffmanOnlySize(data);
        EXPECT_LE(ours, zlib + zlib / 100);
    }
}

} // namespace
