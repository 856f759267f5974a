// SPDX-License-Identifier: GPL-2.0-or-later
// Each operation against its definition on crafted pixels of every layout;
// palettes, transparency, 16-bit colours and the tolerance at its edges.

#include "engine/colour/DeepColour.h"
#include "engine/colour/Operation.h"
#include "engine/colour/Refused.h"
#include "engine/png/PngImage.h"
#include "engine/png/PngProcess.h"
#include "engine/png/PngSamples.h"
#include "tests/png/PngTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using colour::DeepColour;
using png::ColourType;
using png::PngLayout;

// Builds small PNGs through pngtest::writePng, decodes them with png::decodePng, runs
// png::processPng on them and checks the decoded samples against values the test works out for
// each pixel. samplesOf flattens a picture into one sample per channel, row after row. colourAt
// widens one pixel of that list into the 16-bit DeepColour that processPng is given. The first
// test compares every non-palette layout with a direct reimplementation of each operation. The
// later tests pin the tolerance edges, exact 16-bit matching, refusals, palette-only processing,
// the nearest palette entry and the transparent key.
png::PngImage pictureOf(const pngtest::PngSpec& spec)
{
    return png::decodePng(pngtest::writePng(spec));
}

std::vector<unsigned> samplesOf(const png::PngImage& image)
{
    std::vector<unsigned> samples;
    // Counts samples, not bytes, because sampleAt unpacks sub-byte depths: 13 pixels of 1-bit grey
    // give 13 samples from a 2-byte row.
    const std::size_t perRow = std::size_t(image.layout.width) * std::size_t(image.layout.channels());
    for (std::uint32_t y = 0; y < image.layout.height; ++y)
        for (std::size_t i = 0; i < perRow; ++i)
            samples.push_back(png::sampleAt(image.row(y), i, image.layout.bitDepth));
    return samples;
}

// A picture of random pixels drawn from a few colours, so that exchange finds matches.
pngtest::PngSpec fewColours(ColourType type, int depth, std::uint32_t seed)
{
    // Seeded, so each layout and mode pair gets the same picture on every run.
    std::mt19937 random(seed);
    pngtest::PngSpec spec;
    // A width of 13 makes rows of 1-, 2- and 4-bit samples end partway through a byte.
    spec.layout = PngLayout{13, 6, depth, type, false};
    // Zero-filled first, so the unused bits at the end of a sub-byte row stay 0.
    spec.rows.assign(spec.layout.rowBytes() * spec.layout.height, 0);
    // The largest sample: 1 at depth 1, 15 at depth 4, 65535 at depth 16.
    const unsigned max = (1u << depth) - 1u;
    const int channels = spec.layout.channels();
    // Four random colours, with alpha channels included in each.
    std::vector<std::vector<unsigned>> colours(4);
    for (auto& c : colours)
        for (int i = 0; i < channels; ++i)
            c.push_back(static_cast<unsigned>(random() % (max + 1)));
    for (std::uint32_t y = 0; y < spec.layout.height; ++y)
        for (std::size_t x = 0; x < spec.layout.width; ++x) {
            // Pixels with x + y below 2 take colours 0 and 1, so pixel 0 has colour 0 and pixel 1
            // has colour 1; the test uses these as colour 1 and colour 2. Every other pixel draws
            // one of the four colours.
            const auto& c = colours[(x + y) < 2 ? x + y : random() % colours.size()];
            for (int i = 0; i < channels; ++i)
                png::setSampleAt(spec.rows.data() + y * spec.layout.rowBytes(),
                                 x * std::size_t(channels) + std::size_t(i), depth, c[std::size_t(i)]);
        }
    return spec;
}

DeepColour colourAt(const std::vector<unsigned>& samples, std::size_t pixel, const PngLayout& layout)
{
    // unit maps a sample onto 0..65535 exactly: 257 at 8 bits, 1 at 16, 21845 at 2 bits, so 3 *
    // 21845 = 65535.
    const unsigned unit = 65535u / layout.maxSample();
    const std::size_t first = pixel * std::size_t(layout.channels());
    const auto wide = [&](std::size_t i) { return static_cast<std::uint16_t>(samples[first + i] * unit); };
    // A grey sample is copied into all three channels, and alpha is left out.
    return layout.colourChannels() == 3 ? DeepColour{wide(0), wide(1), wide(2)} : DeepColour{wide(0), wide(0), wide(0)};
}

TEST(PngOperations, EachOperationIsItsDefinitionOnEveryLayout)
{
    struct LayoutCase {
        ColourType type;
        int depth;
    };
    // Every grey depth, and depths 8 and 16 for the other types; palette pictures are tested
    // separately.
    const LayoutCase layouts[] = {{ColourType::Grey, 1}, {ColourType::Grey, 2},      {ColourType::Grey, 4},
                                  {ColourType::Grey, 8}, {ColourType::Grey, 16},     {ColourType::Rgb, 8},
                                  {ColourType::Rgb, 16}, {ColourType::GreyAlpha, 8}, {ColourType::GreyAlpha, 16},
                                  {ColourType::Rgba, 8}, {ColourType::Rgba, 16}};
    // Pre-incremented for each case, so no two cases share a picture.
    std::uint32_t seed = 10;
    for (const LayoutCase& c : layouts)
        for (const colour::Operation mode : {colour::Operation::Invert, colour::Operation::Gray,
                                             colour::Operation::InvertGray, colour::Operation::Exchange}) {
            const pngtest::PngSpec spec = fewColours(c.type, c.depth, ++seed);
            png::PngImage image = pictureOf(spec);
            const std::vector<unsigned> before = samplesOf(image);
            const PngLayout& layout = image.layout;
            // Colours 1 and 2: the first two pixels' colours.
            const DeepColour color1 = colourAt(before, 0, layout);
            const DeepColour color2 = colourAt(before, 1, layout);
            // A tolerance of 0 means Exchange only takes exact matches.
            png::processPng(image, {mode, {color1}, {color2}, 0});
            const std::vector<unsigned> after = samplesOf(image);

            const unsigned max = layout.maxSample();
            const int n = layout.colourChannels();
            const int channels = layout.channels();
            const std::string label =
                png::describeLayout(layout, false) + " mode " + std::to_string(colour::modeOf(mode));
            // The pixel count is the number of samples divided by the channels per pixel.
            for (std::size_t p = 0; p < before.size() / std::size_t(channels); ++p) {
                std::vector<unsigned> expected(before.begin() + std::ptrdiff_t(p) * channels,
                                               before.begin() + std::ptrdiff_t(p + 1) * channels);
                // Integer average, truncated: (10 + 20 + 31) / 3 = 20. Grey uses its single
                // sample.
                const unsigned average = n == 3 ? (expected[0] + expected[1] + expected[2]) / 3 : expected[0];
                // Only colour channels are rewritten, so the expected alpha stays as it was
                // before.
                for (int i = 0; i < n; ++i) {
                    unsigned& v = expected[std::size_t(i)];
                    if (mode == colour::Operation::Invert)
                        v = max - v;
                    else if (mode == colour::Operation::Gray)
                        v = average;
                    else if (mode == colour::Operation::InvertGray)
                        v = max - average;
                }
                // Exchange swaps colour 1 and colour 2 and leaves every other pixel alone. If the
                // two colours are equal, the first branch gives colour 2, which is the same
                // colour.
                if (mode == colour::Operation::Exchange) {
                    const DeepColour colour = colourAt(before, p, layout);
                    const DeepColour to = colour == color1 ? color2 : colour == color2 ? color1 : colour;
                    const unsigned unit = 65535u / max;
                    // For grey n is 1, so only the red channel is read back, and red holds the
                    // replicated grey.
                    const std::uint16_t wide[3] = {to.red, to.green, to.blue};
                    for (int i = 0; i < n; ++i)
                        expected[std::size_t(i)] = wide[i] / unit;
                }
                const std::vector<unsigned> actual(after.begin() + std::ptrdiff_t(p) * channels,
                                                   after.begin() + std::ptrdiff_t(p + 1) * channels);
                // Stops at the first pixel that differs and names the layout, mode and pixel.
                ASSERT_EQ(actual, expected) << label << " pixel " << p;
            }
        }
}

// A one-row RGB picture at depth 8 or 16 with the given samples.
pngtest::PngSpec rgbRow(int depth, const std::vector<std::array<unsigned, 3>>& pixels)
{
    pngtest::PngSpec spec;
    spec.layout = PngLayout{static_cast<std::uint32_t>(pixels.size()), 1, depth, ColourType::Rgb, false};
    spec.rows.assign(spec.layout.rowBytes(), 0);
    for (std::size_t x = 0; x < pixels.size(); ++x)
        for (std::size_t i = 0; i < 3; ++i)
            png::setSampleAt(spec.rows.data(), 3 * x + i, depth, pixels[x][i]);
    return spec;
}

TEST(PngOperations, ToleranceTakesPixelsWithinNAndLeavesThoseAtNPlusOne)
{
    for (const int depth : {8, 16})
        for (const int n : {0, 1, 17, 40}) {            // below 50: the two ranges stay apart
            // The tolerance is counted in 8-bit steps, so at 16 bits the edge is n * 257.
            const unsigned step = depth == 8 ? 1 : 257; // n counts 8-bit steps
            const unsigned one = depth == 8 ? 1 : 1;    // the smallest step past the edge
            // Colour 1 is deepOf(0x646464), which is 100 in each 8-bit channel; base is the same
            // grey at either depth.
            const unsigned base = 100 * step;
            const unsigned edge = unsigned(n) * step;
            // Pixel 0 differs from grey 100 by +edge and -edge, and pixel 1 by edge + 1 in red.
            // Pixels 2 and 3 do the same around black. With n = 40 at 8 bits, pixel 0 is (140,
            // 100, 60) and pixel 1 is (141, 100, 100).
            const std::vector<std::array<unsigned, 3>> pixels = {
                {base + edge, base, base - edge}, // within n of colour 1
                {base + edge + one, base, base},  // just past it
                {edge, 0, edge},                  // within n of colour 2
                {edge + one, 0, 0},               // just past it
            };
            png::PngImage image = pictureOf(rgbRow(depth, pixels));
            png::processPng(image, {colour::Operation::Exchange, {colour::deepOf(0x646464)}, {colour::deepOf(0)}, n});
            const std::vector<unsigned> after = samplesOf(image);
            // A matched pixel becomes the other colour exactly, without keeping its own offset:
            // pixel 0 becomes black and pixel 2 becomes (base, base, base). Unmatched pixels keep
            // their samples.
            const std::vector<unsigned> expected = {0,    0,    0,    base + edge + one, base, base,
                                                    base, base, base, edge + one,        0,    0};
            EXPECT_EQ(after, expected) << depth << "-bit, tolerance " << n;
        }
}

TEST(PngOperations, SixteenBitColoursMatchExactlyAndEightBitOnesByTimes257)
{
    // The first pixel holds three distinct 16-bit values, none of them a multiple of 257.
    png::PngImage deep = pictureOf(rgbRow(16, {{0x1234, 0x5678, 0x9ABC}, {0x8080, 0x8080, 0x8080}}));
    // A 16-bit colour is compared and written as given, without rounding to 8 bits.
    png::processPng(deep, {colour::Operation::Exchange, {{0x1234, 0x5678, 0x9ABC}}, {{0xFFFF, 0, 0x0101}}, 0});
    EXPECT_EQ(samplesOf(deep), (std::vector<unsigned>{0xFFFF, 0, 0x0101, 0x8080, 0x8080, 0x8080}));
    // An 8-bit colour from deepOf is widened by 257, so 0x80 matches 0x8080. The expected result
    // shows 0x0000FF giving red 0xFFFF.
    png::processPng(deep, {colour::Operation::Exchange, {colour::deepOf(0x808080)}, {colour::deepOf(0x0000FF)}, 0});
    EXPECT_EQ(samplesOf(deep), (std::vector<unsigned>{0xFFFF, 0, 0x0101, 0xFFFF, 0, 0}));
}

TEST(PngOperations, AColourAPictureCannotHoldIsRefused)
{
    pngtest::PngSpec grey;
    grey.layout = PngLayout{2, 1, 8, ColourType::Grey, false};
    // Two grey pixels, 0x80 and 0x10.
    grey.rows = {0x80, 0x10};
    png::PngImage image = pictureOf(grey);
    // The grey pixel 0x80 matches colour 1, but the replacement is not grey, and a grey picture
    // cannot store it.
    EXPECT_THROW(png::processPng(
                     image, {colour::Operation::Exchange, {colour::deepOf(0x808080)}, {colour::deepOf(0x0000FF)}, 0}),
                 colour::ERefused);
    png::PngImage rgb = pictureOf(rgbRow(8, {{1, 2, 3}}));
    // deepOf(0x030201) matches the pixel (1, 2, 3). The replacement red 0x1234 is not a multiple
    // of 257, so an 8-bit picture cannot hold it.
    EXPECT_THROW(png::processPng(rgb, {colour::Operation::Exchange, {colour::deepOf(0x030201)}, {{0x1234, 0, 0}}, 0}),
                 colour::ERefused);
    // Nothing matches: nothing needs storing.
    EXPECT_NO_THROW(
        png::processPng(image, {colour::Operation::Exchange, {colour::deepOf(0x7F7F7F)}, {colour::deepOf(0xFF)}, 0}));
}

// The depth is 8, so each index is one byte of the single row.
pngtest::PngSpec paletteRow(const std::vector<std::uint8_t>& palette, const std::vector<std::uint8_t>& alpha,
                            const std::vector<std::uint8_t>& indices)
{
    pngtest::PngSpec spec;
    spec.layout = PngLayout{static_cast<std::uint32_t>(indices.size()), 1, 8, ColourType::Palette, false};
    spec.rows = indices;
    spec.palette = palette;
    spec.transparency = alpha;
    return spec;
}

TEST(PngOperations, PaletteOnlyChangesTheEntriesAndKeepsEveryIndex)
{
    // Four entries: black, white, (10, 20, 30) and (200, 100, 50).
    const std::vector<std::uint8_t> palette = {0, 0, 0, 255, 255, 255, 10, 20, 30, 200, 100, 50};
    const std::vector<std::uint8_t> indices = {3, 2, 1, 0, 2, 2};
    // tRNS covers entries 0 to 2, and entry 3 has no alpha entry.
    png::PngImage image = pictureOf(paletteRow(palette, {255, 0, 128}, indices));
    // The third argument, true, selects palette-only processing: entries are inverted and indices
    // are kept.
    png::processPng(image, {colour::Operation::Invert}, true);
    EXPECT_EQ(std::vector<std::uint8_t>(image.pixels.begin(), image.pixels.end()), indices);
    // Entry 2 (10, 20, 30) inverts to (255 - 10, 255 - 20, 255 - 30).
    EXPECT_EQ(image.palette[2], (png::PaletteColour{245, 235, 225}));
    EXPECT_EQ(image.paletteAlpha, (std::vector<std::uint8_t>{255, 0, 128}));
    // The changed palette and the unchanged indices survive encoding and decoding.
    const png::PngImage written = png::decodePng(png::EncodedPng(image).bytes());
    EXPECT_EQ(written.palette, image.palette);
    EXPECT_EQ(std::vector<std::uint8_t>(written.pixels.begin(), written.pixels.end()), indices);

    png::PngImage rgb = pictureOf(rgbRow(8, {{1, 2, 3}}));
    // Palette-only processing of a picture without a palette is refused.
    EXPECT_THROW(png::processPng(rgb, {colour::Operation::Invert}, true), colour::ERefused);
}

TEST(PngOperations, NearestPaletteEntryIsChosenAmongEntriesOfTheSameTransparency)
{
    // 0 black and 1 white opaque; 2 near-white and 3 dark grey transparent.
    const std::vector<std::uint8_t> palette = {0, 0, 0, 255, 255, 255, 255, 255, 254, 10, 10, 10};
    // Entries 0 and 1 are opaque; entries 2 and 3 are fully transparent.
    png::PngImage image = pictureOf(paletteRow(palette, {255, 255, 0, 0}, {0, 1, 2, 3}));
    // Without the palette flag, each pixel's inverted colour is mapped to the nearest entry with
    // the same alpha. Black and white swap; dark grey (10, 10, 10) inverts to (245, 245, 245),
    // nearest among the transparent entries to near-white.
    png::processPng(image, {colour::Operation::Invert});
    // Inverted near-white (0, 0, 1) is nearest to black, but black is opaque.
    EXPECT_EQ(std::vector<std::uint8_t>(image.pixels.begin(), image.pixels.end()),
              (std::vector<std::uint8_t>{1, 0, 3, 2}));
    // The entries themselves are not touched.
    EXPECT_FALSE(image.paletteChanged);
}

TEST(PngOperations, TheTransparentKeyFollowsThePixelsAndMayNotSwallowOpaqueOnes)
{
    pngtest::PngSpec grey;
    grey.layout = PngLayout{3, 1, 8, ColourType::Grey, false};
    grey.rows = {0x20, 0x40, 0x20};
    // tRNS for grey is one 16-bit big-endian sample, so the key here is 0x20.
    grey.transparency = {0, 0x20};
    png::PngImage image = pictureOf(grey);
    png::processPng(image, {colour::Operation::Invert});
    // Each sample inverts to 255 - v: 0x20 to 0xDF and 0x40 to 0xBF.
    EXPECT_EQ(samplesOf(image), (std::vector<unsigned>{0xDF, 0xBF, 0xDF}));
    const png::PngImage written = png::decodePng(png::EncodedPng(image).bytes());
    // The key is inverted with the pixels, so the pixels that were transparent stay transparent. A
    // grey key is reported in all three slots.
    EXPECT_EQ(written.transparentKey, (std::array<std::uint16_t, 3>{0xDF, 0xDF, 0xDF}));

    // Grey of the key (10, 20, 30) is 20: an opaque (20, 20, 20) would turn transparent.
    pngtest::PngSpec rgb = rgbRow(8, {{10, 20, 30}, {20, 20, 20}});
    // Three 16-bit big-endian samples give the key (10, 20, 30), the colour of pixel 0.
    rgb.transparency = {0, 10, 0, 20, 0, 30};
    png::PngImage merging = pictureOf(rgb);
    // Gray turns both the key (10, 20, 30) and the opaque (20, 20, 20) into 20, so the opaque
    // pixel would match the key. The operation is refused rather than done.
    EXPECT_THROW(png::processPng(merging, {colour::Operation::Gray}), colour::ERefused);
    pngtest::PngSpec apart = rgbRow(8, {{10, 20, 30}, {200, 0, 0}});
    apart.transparency = rgb.transparency;
    png::PngImage fine = pictureOf(apart);
    png::processPng(fine, {colour::Operation::Gray});
    EXPECT_EQ(fine.transparentKey, (std::array<std::uint16_t, 3>{20, 20, 20}));
    // (200 + 0 + 0) / 3 = 66, which differs from the key's 20, so this Gray goes ahead.
    EXPECT_EQ(samplesOf(fine), (std::vector<unsigned>{20, 20, 20, 66, 66, 66}));
}

} // namespace
