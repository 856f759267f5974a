// SPDX-License-Identifier: GPL-2.0-or-later
// Real PNG files written by others: each one loads (with libpng's pixels) or is
// refused with a message; inverting twice gives every pixel and every chunk back.

#include "engine/graphics/Errors.h"
#include "engine/colour/Operation.h"
#include "engine/colour/Refused.h"
#include "engine/png/PngChunks.h"
#include "engine/png/PngImage.h"
#include "engine/png/PngProcess.h"
#include "tests/png/PngTestSupport.h"
#include "tests/support/Corpus.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using png::ColourType;

std::vector<std::uint8_t> pixelsOf(const png::PngImage& image)
{
    return {image.pixels.begin(), image.pixels.end()};
}

TEST(PngCorpus, EveryFileLoadsWithLibpngsPixelsOrIsRefusedWithAMessage)
{
    // The lower bound keeps a missing or empty corpus from passing without testing anything.
    const std::vector<std::string> files = testsupport::corpusFiles("png", ".png");
    ASSERT_GT(files.size(), 150u);
    int loaded = 0;
    for (const std::string& path : files) {
        const std::vector<std::uint8_t> bytes = testsupport::readFile(path);
        try {
            const png::PngImage image = png::decodePng(bytes);
            ++loaded;
            std::vector<std::uint8_t> reference;
            try {
                // libpng's own reading of the file is the reference for the pixels.
                reference = pngtest::libpngRows(bytes);
            } catch (const std::exception&) {
                continue; // libpng itself refuses the whole file (its ancillary chunks); we keep them as bytes
            }
            EXPECT_EQ(pixelsOf(image), reference) << path;
        } catch (const graphics::EInvalidGraphic& e) {
            // A refusal must carry a cause starting with "PNG: ", and only files under a crashers
            // directory may be refused at all.
            EXPECT_EQ(e.cause().rfind("PNG: ", 0), 0u) << path << ": " << e.cause();
            EXPECT_NE(path.find("/crashers/"), std::string::npos) << path << " refused: " << e.what();
        }
    }
    EXPECT_GT(loaded, 150);
}

TEST(PngCorpus, InvertingTwiceGivesBackEveryPixelAndChunk)
{
    for (const std::string& path : testsupport::corpusFiles("png", ".png")) {
        const std::vector<std::uint8_t> original = testsupport::readFile(path);
        png::PngImage first;
        try {
            // Files that cannot be decoded are covered by the test above, so they are skipped
            // here.
            first = png::decodePng(original);
        } catch (const graphics::EInvalidGraphic&) {
            continue;
        }
        // Palette pictures: exact only on the palette (the nearest-entry rule may merge entries).
        const bool paletteOnly = first.layout.colourType == ColourType::Palette;
        const std::vector<std::uint8_t> pixels = pixelsOf(first);
        png::processPng(first, {colour::Operation::Invert}, paletteOnly);
        // The first inversion is written and read again, so the second works on what a file really
        // holds.
        png::PngImage second = png::decodePng(png::EncodedPng(first).bytes());
        png::processPng(second, {colour::Operation::Invert}, paletteOnly);
        const std::vector<std::uint8_t> result = png::EncodedPng(second).bytes();

        // Two inversions must give the original pixels.
        EXPECT_EQ(pixelsOf(png::decodePng(result)), pixels) << path;
        std::vector<std::vector<std::uint8_t>> expected;
        for (const auto& chunk : pngtest::chunksBesidesImageData(original)) {
            // A stored chunk is 4 length bytes followed by its 4-letter type.
            const std::string_view name(reinterpret_cast<const char*>(&chunk[4]), 4);
            // Bit 0x20 marks a lowercase letter. A lowercase first letter means ancillary and an
            // uppercase fourth means unsafe to copy. Such chunks, when unknown, are left out of
            // what is written, so they are left out of the expectation too.
            const bool unknownUnsafe = (name[0] & 0x20) && !(name[3] & 0x20) && !png::isKnownChunk(name);
            if (!unknownUnsafe)
                expected.push_back(chunk);
        }
        EXPECT_EQ(pngtest::chunksBesidesImageData(result), expected) << path;
    }
}

// What processing reports against a comparison afterwards, for rules that
// change everything, some or nothing; a picture that did not change is
// written back as the very bytes it came from.
TEST(PngCorpus, ProcessingSaysWhetherAnythingChanged)
{
    using colour::Operation;
    // An exchange between two specific colours, expected to be absent from most files, so it
    // should often change nothing.
    const colour::Rule absent{Operation::Exchange, {colour::deepOf(0x123456)}, {colour::deepOf(0x654321)}, 0};
    // The other rules swap white for black, invert and gray.
    const colour::Rule rules[] = {absent,
                                  {Operation::Exchange, {colour::deepOf(0xFFFFFF)}, {colour::deepOf(0)}, 0},
                                  {Operation::Invert},
                                  {Operation::Gray}};
    int unchanged = 0;
    for (const std::string& path : testsupport::corpusFiles("png", ".png")) {
        const std::vector<std::uint8_t> original = testsupport::readFile(path);
        png::PngImage source;
        try {
            source = png::decodePng(original);
        } catch (const graphics::EInvalidGraphic&) {
            continue;
        }
        const bool palette = source.layout.colourType == ColourType::Palette;
        for (const bool paletteOnly : {false, true}) {
            if (paletteOnly && !palette)
                continue;
            for (const colour::Rule& rule : rules) {
                SCOPED_TRACE(path + " mode " + std::to_string(colour::modeOf(rule.operation)) +
                             (paletteOnly ? " palette only" : ""));
                // A fresh copy for each rule, so every rule starts from the decoded source.
                png::PngImage image = source;
                bool changed = false;
                try {
                    changed = png::processPng(image, rule, paletteOnly);
                } catch (const colour::ERefused&) {
                    continue; // gray merging a colour into the transparent key
                }
                const bool pixels = pixelsOf(image) != pixelsOf(source);
                // pixelsChanged must follow a real pixel difference. The return value must be true
                // exactly when pixels, palette or transparent key differ.
                EXPECT_EQ(image.pixelsChanged, pixels);
                EXPECT_EQ(changed, pixels || image.palette != source.palette ||
                                       image.transparentKey != source.transparentKey);
                if (!changed) {
                    ++unchanged;
                    // An unchanged picture must be written back as the bytes it came from.
                    EXPECT_TRUE(png::EncodedPng(image).bytes() == original);
                }
            }
        }
    }
    EXPECT_GT(unchanged, 300) << "most pictures hold neither colour of the absent exchange";
}

TEST(PngCorpus, OneInversionChangesEveryColourAndKeepsEveryAlpha)
{
    // The samples are read as big-endian 16-bit pairs with every fourth one alpha, as in 16-bit
    // RGBA.
    const std::string path = testsupport::corpusFile("png/pngsuite/basn6a16.png");
    png::PngImage image = png::decodePng(testsupport::readFile(path));
    const png::PngImage before = image;
    png::processPng(image, {colour::Operation::Invert});
    for (std::size_t i = 0; i < image.pixels.size(); i += 2) {
        const unsigned was = (before.pixels[i] << 8) | before.pixels[i + 1];
        const unsigned now = (image.pixels[i] << 8) | image.pixels[i + 1];
        const bool alpha = (i / 2) % 4 == 3;
        // Colour samples become 65535 minus their value, for example 0x1234 becomes 0xEDCB, while
        // alpha stays as it was.
        ASSERT_EQ(now, alpha ? was : 65535 - was) << "sample " << i / 2;
    }
}

} // namespace
