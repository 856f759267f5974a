// SPDX-License-Identifier: GPL-2.0-or-later
// The BMP Suite: good files load pixel-exact and classified; questionable files
// load correctly or are refused; bad files are refused or read safely.

#include "CorpusFiles.h"
#include "PngReference.h"

#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/Errors.h"
#include "engine/graphics/ReadFile.h"
#include "engine/graphics/SafeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

using namespace graphics;
using bmptest::ReferenceImage;
using bmptest::SuiteEntry;

namespace {

std::string describe(const Bitmap& b, int x, int y, const std::array<std::uint16_t, 4>& want)
{
    const TColor c = b.pixel(x, y);
    return "pixel (" + std::to_string(x) + "," + std::to_string(y) + ") reads r" + std::to_string(redOf(c)) + " g" +
           std::to_string(greenOf(c)) + " b" + std::to_string(blueOf(c)) + ", reference r" +
           std::to_string(want[0] / 257.0) + " g" + std::to_string(want[1] / 257.0) + " b" +
           std::to_string(want[2] / 257.0);
}

int maskBits(std::uint32_t mask)
{
    int n = 0;
    for (; mask != 0; mask &= mask - 1)
        ++n;
    return n;
}

// Empty when every pixel matches; else the first difference. Colour is compared
// where the reference is not fully transparent (these programs have no alpha).
// A 16-bit reference allows for rounding its finer level to 8 bits; a channel
// stored with more than 8 bits may round to the neighbour of an 8-bit reference
// made from the original 8-bit picture.
std::string differenceFrom(const Bitmap& b, const ReferenceImage& ref)
{
    if (b.width() != ref.width || b.height() != ref.height)
        return "size " + std::to_string(b.width()) + "x" + std::to_string(b.height()) + ", reference " +
               std::to_string(ref.width) + "x" + std::to_string(ref.height);
    const BitMasks& m = b.masks();
    const bool fine = b.bitsPerPixel() >= 16 && std::max({maskBits(m.red), maskBits(m.green), maskBits(m.blue)}) > 8;
    const int slack = fine ? 257 : ref.bitDepth == 16 ? 129 : 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const auto& want = ref.at(x, y);
            if (want[3] == 0)
                continue;
            const TColor c = b.pixel(x, y);
            const int got[3] = {redOf(c), greenOf(c), blueOf(c)};
            for (int k = 0; k < 3; ++k)
                if (std::abs(got[k] * 257 - int(want[k])) > slack)
                    return describe(b, x, y, want);
        }
    return {};
}

// Empty when the bitmap matches one of the entry's references.
std::string mismatchWithAll(const Bitmap& b, const SuiteEntry& e)
{
    std::string why;
    for (const std::string& name : e.references) {
        const std::string d =
            differenceFrom(b, bmptest::readPng(bmptest::suiteDir() + "/reference/" + name));
        if (d.empty())
            return {};
        why += name + ": " + d + "; ";
    }
    return why.empty() ? "no reference" : why;
}

Bitmap load(const SuiteEntry& e)
{
    return loadBmpFile(bmptest::suiteDir() + "/" + e.file);
}

std::string paramName(const testing::TestParamInfo<SuiteEntry>& info)
{
    return bmptest::testNameFor(info.param.file);
}

// Classification of every good file, as a reviewed table.
const std::map<std::string, PixelFormat> kGoodFormats = {
    {"g/pal1.bmp", PixelFormat::Bit1},          {"g/pal1wb.bmp", PixelFormat::Bit1},
    {"g/pal1bg.bmp", PixelFormat::Bit1},        {"g/pal4.bmp", PixelFormat::Bit4},
    {"g/pal4gs.bmp", PixelFormat::Bit4},        {"g/pal4rle.bmp", PixelFormat::Bit4},
    {"g/pal8.bmp", PixelFormat::Bit8},          {"g/pal8-0.bmp", PixelFormat::Bit8},
    {"g/pal8gs.bmp", PixelFormat::Bit8},        {"g/pal8rle.bmp", PixelFormat::Bit8},
    {"g/pal8w126.bmp", PixelFormat::Bit8},      {"g/pal8w125.bmp", PixelFormat::Bit8},
    {"g/pal8w124.bmp", PixelFormat::Bit8},      {"g/pal8topdown.bmp", PixelFormat::Bit8},
    {"g/pal8nonsquare.bmp", PixelFormat::Bit8}, {"g/pal8os2.bmp", PixelFormat::Bit8},
    {"g/pal8v4.bmp", PixelFormat::Bit8},        {"g/pal8v5.bmp", PixelFormat::Bit8},
    {"g/rgb16.bmp", PixelFormat::Bit15},        {"g/rgb16bfdef.bmp", PixelFormat::Custom},
    {"g/rgb16-565.bmp", PixelFormat::Bit16},    {"g/rgb16-565pal.bmp", PixelFormat::Bit16},
    {"g/rgb24.bmp", PixelFormat::Bit24},        {"g/rgb24pal.bmp", PixelFormat::Bit24},
    {"g/rgb32.bmp", PixelFormat::Bit32},        {"g/rgb32bfdef.bmp", PixelFormat::Custom},
    {"g/rgb32bf.bmp", PixelFormat::Custom},
};

// Questionable files this reader refuses: compressions it does not carry
// (Huffman, JPEG, PNG) and 64-bit pixels. Every other one must load correctly.
const std::set<std::string> kRefusedQuestionable = {
    "q/pal1huffmsb.bmp", "q/rgb24jpeg.bmp", "q/rgb24png.bmp", "q/rgba64.bmp",
    "q/rgb24prof2.bmp", // its colour profile swaps red and green: stored values are not sRGB
};

// Bad files that still load: wrong sizes or densities that the reader does
// not need, damaged RLE streams (clipped), out-of-range palette indices (black).
const std::set<std::string> kLoadedBad = {
    "b/badbitssize.bmp", "b/baddens1.bmp",     "b/baddens2.bmp",  "b/badfilesize.bmp", "b/badpalettesize.bmp",
    "b/badrle.bmp",      "b/badrlebis.bmp",    "b/badrleter.bmp", "b/badrle4.bmp",     "b/badrle4bis.bmp",
    "b/badrle4ter.bmp",  "b/pal8badindex.bmp", "b/rgb16-880.bmp"};

class GoodFile : public testing::TestWithParam<SuiteEntry> {};
class QuestionableFile : public testing::TestWithParam<SuiteEntry> {};
class BadFile : public testing::TestWithParam<SuiteEntry> {};
class AnySuiteFile : public testing::TestWithParam<SuiteEntry> {};

} // namespace

TEST_P(GoodFile, LoadsPixelExactAndClassified)
{
    const SuiteEntry& e = GetParam();
    const Bitmap b = load(e);
    EXPECT_EQ(mismatchWithAll(b, e), "");
    ASSERT_TRUE(kGoodFormats.count(e.file)) << "no expected format for " << e.file;
    EXPECT_EQ(ordinal(b.pixelFormat()), ordinal(kGoodFormats.at(e.file)));
}

TEST_P(QuestionableFile, LoadsCorrectlyOrIsRefused)
{
    const SuiteEntry& e = GetParam();
    if (kRefusedQuestionable.count(e.file)) {
        EXPECT_THROW(load(e), EInvalidGraphic);
        return;
    }
    const Bitmap b = load(e);
    EXPECT_EQ(mismatchWithAll(b, e), "");
}

TEST_P(BadFile, IsRefusedOrReadSafely)
{
    const SuiteEntry& e = GetParam();
    if (e.file == "b/shortfile.bmp") {
        EXPECT_THROW(load(e), graphics::EReadError); // its pixels end early
        return;
    }
    if (!kLoadedBad.count(e.file)) {
        EXPECT_THROW(load(e), EInvalidGraphic);
        return;
    }
    const Bitmap b = load(e);
    EXPECT_EQ(b.dataSize(), b.stride() * std::size_t(b.height()));
    if (!e.references.empty()) {
        EXPECT_EQ(mismatchWithAll(b, e), "");
    }
}

// Reading from a file (rows straight into the bitmap) and from memory agree.
TEST_P(AnySuiteFile, FileAndMemoryReadersAgree)
{
    const std::string path = bmptest::suiteDir() + "/" + GetParam().file;
    const std::vector<std::uint8_t> bytes = readWholeFile(path);
    try {
        const Bitmap fromFile = loadBmpFile(path);
        EXPECT_TRUE(fromFile == decodeBmp(bytes));
    } catch (const EInvalidGraphic&) {
        EXPECT_THROW(decodeBmp(bytes), EInvalidGraphic);
    } catch (const graphics::EReadError&) {
        EXPECT_THROW(decodeBmp(bytes), graphics::EReadError);
    }
}

INSTANTIATE_TEST_SUITE_P(Suite, GoodFile, testing::ValuesIn(bmptest::suiteEntries("g")), paramName);
INSTANTIATE_TEST_SUITE_P(Suite, QuestionableFile, testing::ValuesIn(bmptest::suiteEntries("q")), paramName);
INSTANTIATE_TEST_SUITE_P(Suite, BadFile, testing::ValuesIn(bmptest::suiteEntries("b")), paramName);

std::vector<SuiteEntry> allEntries()
{
    std::vector<SuiteEntry> all;
    for (const char* folder : {"g", "q", "b"})
        for (auto& e : bmptest::suiteEntries(folder))
            all.push_back(e);
    return all;
}

INSTANTIATE_TEST_SUITE_P(Suite, AnySuiteFile, testing::ValuesIn(allEntries()),
                         [](const testing::TestParamInfo<SuiteEntry>& param) {
                             return param.param.file.substr(0, 1) + bmptest::testNameFor(param.param.file);
                         });

TEST(SuiteListing, HasEveryFolder)
{
    EXPECT_FALSE(bmptest::suiteEntries("g").empty());
    EXPECT_FALSE(bmptest::suiteEntries("q").empty());
    EXPECT_FALSE(bmptest::suiteEntries("b").empty());
}
