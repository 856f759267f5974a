// SPDX-License-Identifier: GPL-2.0-or-later
// `tonsa render`: metafiles drawn as the programs draw them into PNG and BMP
// files, and the runs it must refuse or fail without losing a file.
#include "Fixtures.h"
#include "ToolRunner.h"
#include "tests/support/Corpus.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestName.h"

#include "engine/graphics/BmpCodec.h"
#include "engine/metafile/Metafile.h"
#include "engine/metafile/MetafileRender.h"
#include "engine/png/PngImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace testsupport;
using namespace tonsatest;
namespace fs = std::filesystem;

// Corpus files used by several tests, one enhanced and one Windows metafile.
const std::string kEmf = "emf/good/test-006.emf";
const std::string kWmf = "wmf/libreoffice/libreoffice_image81.wmf";

// What the programs show for the file: its own size, drawn by the engine; 0xBBGGRR per pixel.
std::vector<graphics::TColor> drawnByTheEngine(const std::string& path, metafile::MetafileKind kind, int& width,
                                               int& height)
{
    // Rendered at the metafile's own size. Pixels are collected row by row, top to bottom,
    // matching the PNG reader below.
    const graphics::Bitmap b = metafile::renderMetafile(metafile::Metafile::loadFile(path, kind));
    width = b.width();
    height = b.height();
    std::vector<graphics::TColor> pixels;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            pixels.push_back(b.pixel(x, y));
    return pixels;
}

// Reads an RGB PNG and packs each pixel's three bytes red-low into the same 0xBBGGRR layout, so
// both vectors compare directly. For example, bytes 12 34 56 give 0x563412.
std::vector<graphics::TColor> pixelsOfPng(const std::string& path, int& width, int& height)
{
    const png::PngImage image = png::loadPngFile(path);
    EXPECT_EQ(image.layout.colourType, png::ColourType::Rgb);
    width = static_cast<int>(image.layout.width);
    height = static_cast<int>(image.layout.height);
    std::vector<graphics::TColor> pixels;
    for (std::uint32_t y = 0; y < image.layout.height; ++y) {
        const std::uint8_t* p = image.row(y);
        for (std::uint32_t x = 0; x < image.layout.width; ++x, p += 3)
            pixels.push_back(p[0] | (graphics::TColor(p[1]) << 8) | (graphics::TColor(p[2]) << 16));
    }
    return pixels;
}

// One render case: the corpus file and its true kind, the name it is copied under, and the PNG
// name expected for it.
struct Drawn {
    std::string corpusFile;
    metafile::MetafileKind kind;
    std::string nameInFolder; // as the user named it: the kind is told by content
    std::string picture;      // expected in the output folder
};

class RenderEach : public testing::TestWithParam<Drawn> {};

TEST_P(RenderEach, PngHoldsWhatTheProgramsDrawAtTheMetafilesOwnSize)
{
    const Drawn& c = GetParam();
    TempFolder dir;
    const std::string input = copyFromCorpus(dir, c.corpusFile, c.nameInFolder);
    // The run gets the copy, while the expected drawing comes from the corpus original with its
    // kind given explicitly.
    const ToolResult r = runTool({"render", "-o", dir.file("out"), input});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int width = 0;
    int height = 0;
    const std::vector<graphics::TColor> expected = drawnByTheEngine(corpusFile(c.corpusFile), c.kind, width, height);
    // stdout gives one line per metafile: input path, width x height, and the picture written,
    // separated by tabs.
    EXPECT_EQ(r.out, input + "\t" + std::to_string(width) + "x" + std::to_string(height) + "\t" + dir.file("out") +
                         "/" + c.picture + "\n");
    int pngWidth = 0;
    int pngHeight = 0;
    const std::vector<graphics::TColor> written = pixelsOfPng(dir.file("out/" + c.picture), pngWidth, pngHeight);
    EXPECT_EQ(pngWidth, width);
    EXPECT_EQ(pngHeight, height);
    // Comparing inside EXPECT_TRUE reports a mismatch as one message instead of printing every
    // pixel of both vectors.
    EXPECT_TRUE(written == expected) << "the PNG's pixels differ from the engine's drawing";
}

// The kind comes from the content: an enhanced metafile named .wmf, a file without an extension
// and an uppercase .WMF are all drawn. The picture keeps the input's stem, spaces included, with
// .png.
INSTANTIATE_TEST_SUITE_P(
    Render, RenderEach,
    testing::Values(Drawn{kEmf, metafile::MetafileKind::Enhanced, "chart.emf", "chart.png"},
                    Drawn{kWmf, metafile::MetafileKind::Windows, "equation.wmf", "equation.png"},
                    Drawn{kWmf, metafile::MetafileKind::Windows, "no-extension", "no-extension.png"},
                    Drawn{kEmf, metafile::MetafileKind::Enhanced, "enhanced named.wmf", "enhanced named.png"},
                    Drawn{"wmf/libreoffice/libreoffice_visio_import_source.wmf", metafile::MetafileKind::Windows,
                          "no placeable header.WMF", "no placeable header.png"}),
    [](const testing::TestParamInfo<Drawn>& row) { return testNameOf(row.param.nameInFolder); });

// --output-file chooses BMP from an uppercase .BMP extension. With -o, --format bmp names the
// result after the input's stem with .bmp.
TEST(Render, OutputFileWritesTheFormatItsExtensionSays)
{
    TempFolder dir;
    int width = 0;
    int height = 0;
    const std::vector<graphics::TColor> expected =
        drawnByTheEngine(corpusFile(kWmf), metafile::MetafileKind::Windows, width, height);
    ToolResult r = runTool({"render", "--output-file", dir.file("picture.BMP"), corpusFile(kWmf)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(pixelsOf(dir.file("picture.BMP")), expected);

    r = runTool({"render", "--format", "bmp", "-o", dir.file("out"), corpusFile(kWmf)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(pixelsOf(dir.file("out/libreoffice_image81.bmp")), expected);
}

struct Refusal {
    std::string name;
    std::vector<std::string> args; // "@" stands for the folder, "EMF"/"WMF" for copies of the corpus files
    std::string message;            // part of what stderr says
};

class RenderRefusal : public testing::TestWithParam<Refusal> {};

// The run does not start: exit 2, nothing written, the metafiles as they were.
TEST_P(RenderRefusal, StopsBeforeWritingAnything)
{
    const Refusal& c = GetParam();
    TempFolder dir;
    const std::string emf = copyFromCorpus(dir, kEmf, "a.emf");
    const std::string wmf = copyFromCorpus(dir, kWmf, "a.wmf");
    // An enhanced metafile under a picture's name.
    const std::string disguised = copyFromCorpus(dir, kEmf, "b.png");
    std::vector<std::string> args = {"render"};
    for (const std::string& a : c.args)
        args.push_back(a == "EMF" ? emf : a == "WMF" ? wmf : a == "DISGUISED" ? disguised : a == "@" ? dir.path() : a);
    const std::vector<std::uint8_t> before = readFile(disguised);
    const ToolResult r = runTool(args);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    std::size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        entries += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 3u) << "something was written";
    EXPECT_EQ(readFile(disguised), before);
}

// twoPicturesOfOneName: a.emf and a.wmf would both become a.png. pictureOverAMetafile: with the
// folder itself as output, the EMF named b.png would be drawn into b.png, its own file.
INSTANTIATE_TEST_SUITE_P(
    Render, RenderRefusal,
    testing::Values(
        Refusal{"noOutput", {"EMF"}, "--output DIR or --output-file PATH"},
        Refusal{"bothOutputs", {"-o", "@", "--output-file", "x.png", "EMF"}, "excludes"},
        Refusal{"outputFileOfTwo", {"--output-file", "x.png", "EMF", "WMF"}, "--output-file takes one metafile, 2 given"},
        Refusal{"outputFileWithoutFormat", {"--output-file", "x.gif", "EMF"}, "must end in .png or .bmp"},
        Refusal{"unknownFormat", {"--format", "gif", "-o", "out", "EMF"}, "gif"},
        Refusal{"twoPicturesOfOneName", {"-o", "@/out", "EMF", "WMF"}, "would both be drawn into"},
        Refusal{"pictureOverAMetafile", {"-o", "@", "DISGUISED"}, "is one of the metafiles to draw"}),
    [](const testing::TestParamInfo<Refusal>& row) { return row.param.name; });

// A metafile that cannot be drawn fails alone: its old picture is kept, no
// temporary file is left, and the next metafile is drawn.
TEST(Render, AFailedMetafileKeepsItsOldPictureAndTheRunGoesOn)
{
    // A damaged, an empty and a text file fail one by one, each named on stderr, and the run exits
    // 1. The good file still gets its line with its size. Afterwards only the kept damaged.png and
    // the new good.png are in the output folder, with no leftover temporary file.
    TempFolder dir;
    const std::string damaged = copyFromCorpus(dir, "emf/corrupted/bad_corrupted_2014-12-02-215338.emf", "damaged.emf");
    const std::string empty = dir.file("empty.wmf");
    writeText(empty, "");
    const std::string text = dir.file("text.wmf");
    writeText(text, "no metafile at all, only words");
    const std::string good = copyFromCorpus(dir, kWmf, "good.wmf");
    writeText(dir.file("out/damaged.png"), "the picture of an earlier run");
    const ToolResult r = runTool({"render", "-o", dir.file("out"), damaged, empty, text, good});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(damaged + ": メタファイルが不正です"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(empty + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(text + ": メタファイルが不正です"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find(good + "\t187x56\t"), std::string::npos) << r.out;
    const std::vector<std::uint8_t> kept = readFile(dir.file("out/damaged.png"));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "the picture of an earlier run");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.file("out")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"damaged.png", "good.png"}));
}

TEST(Render, APictureAboveThePixelBudgetIsRefusedBeforeItIsDrawn)
{
    TempFolder dir;
    // 1056 x 816 pixels of 4 bytes: above 1 MiB.
    const ToolResult r =
        runTool({"render", "--pixel-memory", "1", "-o", dir.path(), corpusFile("wmf/fulltest.wmf"), corpusFile(kWmf)});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("(--pixel-memory)"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir.file("fulltest.png")));
    EXPECT_TRUE(fs::exists(dir.file("libreoffice_image81.png")));
}

} // namespace
