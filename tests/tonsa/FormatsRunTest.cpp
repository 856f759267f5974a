// SPDX-License-Identifier: GPL-2.0-or-later
// The built tool on PNG files and on the options beyond BMP's rules: the
// format recognised by content and kept, --palette, --tolerance, 16-bit colours.
#include "Fixtures.h"
#include "ToolRunner.h"
#include "tests/support/Corpus.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

#include "engine/graphics/BmpCodec.h"
#include "engine/png/PngImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace testsupport;
using namespace tonsatest;
using graphics::PixelFormat;

// Copies the decoded pixel bytes into a plain vector for comparison. For a palette image these
// bytes are the indices, which the --palette test relies on.
std::vector<std::uint8_t> pixelsOfPng(const std::string& path)
{
    const png::PngImage image = png::loadPngFile(path);
    return {image.pixels.begin(), image.pixels.end()};
}

// Each info line is the path, a tab, the size as WxH, a tab, then the layout: colour type, bit
// depth, and tRNS or interlacing when present.
TEST(Formats, InfoDescribesPngLayouts)
{
    const ToolResult r =
        runTool({"info", corpusFile("png/pngsuite/iftbbn3p08.png"), corpusFile("png/pngsuite/basn4a16.png")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, corpusFile("png/pngsuite/iftbbn3p08.png") + "\t32x32\tPNG palette 8-bit, tRNS, interlaced\n" +
                         corpusFile("png/pngsuite/basn4a16.png") + "\t32x32\tPNG grey+alpha 16-bit\n");
}

// Names with a line feed or a tab stay on their line and in their column, in
// every format's line and in a refusal the reader explains.
TEST(Formats, InfoShowsEveryNameOnOneLine)
{
    TempFolder dir;
    const std::string png = copyFromCorpus(dir, "png/pngsuite/basn2c08.png", "two\nlines.png");
    const std::string bad = copyFromCorpus(dir, "png/testpngs/crashers/badcrc.png", "bad\tname.png");
    const std::string bmp = dir.file("tab\there.bmp");
    writeQuad(bmp);
    const ToolResult r = runTool({"info", png, bad, bmp});
    // One refused file gives exit code 1, yet every file still gets its line, in the order the
    // arguments were given.
    EXPECT_EQ(r.exitCode, 1);
    const std::string folder = dir.path() + "/";
    // Line feeds and tabs in names are printed as the two characters \n and \t. A refused file
    // shows "-" for its size, and its reason follows "PNG: ".
    const std::string badLine = folder + "bad\\tname.png\t-\tPNG: ";
    EXPECT_EQ(r.out.substr(0, r.out.find(badLine)), folder + "two\\nlines.png\t32x32\tPNG RGB 8-bit\n") << r.out;
    // The reason's wording isn't pinned here; only the end of the bad line is found, and
    // everything after it must be the BMP's line.
    const std::size_t badEnd = r.out.find('\n', r.out.find(badLine));
    ASSERT_NE(badEnd, std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(badEnd + 1), folder + "tab\\there.bmp\t2x2\t24bit : TrueColorビットマップ\n") << r.out;
}

TEST(Formats, APngIsRecognisedByContentRewrittenAsPngAndInvertedBackExactly)
{
    TempFolder dir;
    // The .bmp name is misleading on purpose: the content is PNG, and the tool has to go by the
    // content.
    const std::string path = copyFromCorpus(dir, "png/testpngs/rgb-16-sRGB.png", "picture.bmp");
    const std::vector<std::uint8_t> original = readFile(path);
    const std::vector<std::uint8_t> pixels = pixelsOfPng(path);
    ToolResult r = runTool({"invert", "--yes", path});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("色反転モード処理しました:\tpicture.bmp"), std::string::npos) << r.out;
    // One inversion must change the decoded pixels, and a second must bring them back byte for
    // byte.
    EXPECT_NE(pixelsOfPng(path), pixels);
    r = runTool({"invert", "--yes", path});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(pixelsOfPng(path), pixels);
    const png::PngImage before = png::decodePng(original);
    const png::PngImage after = png::loadPngFile(path);
    // Comparing chunk counts and type names in order shows the rewrite kept the file as PNG with
    // its original chunk sequence.
    ASSERT_EQ(after.chunks.chunks.size(), before.chunks.chunks.size());
    for (std::size_t i = 0; i < before.chunks.chunks.size(); ++i)
        EXPECT_EQ(after.chunks.chunks[i].typeName(), before.chunks.chunks[i].typeName());
}

TEST(Formats, PaletteOnlyKeepsIndicesAndIsRefusedWithoutAPalette)
{
    TempFolder dir;
    const std::string palettePng = copyFromCorpus(dir, "png/pngsuite/basn3p04.png", "p.png");
    const std::string rgbPng = copyFromCorpus(dir, "png/pngsuite/basn2c08.png", "rgb.png");
    const std::string paletteBmp = dir.file("p.bmp");
    writeQuad(paletteBmp, PixelFormat::Bit8);
    const std::string rgbBmp = dir.file("rgb.bmp");
    writeQuad(rgbBmp, PixelFormat::Bit24);
    const std::vector<std::uint8_t> indices = pixelsOfPng(palettePng);
    const graphics::Bitmap bitmapBefore = graphics::loadBmpFile(paletteBmp);
    const std::vector<std::uint8_t> rgbPngBytes = readFile(rgbPng);
    const std::vector<std::uint8_t> rgbBmpBytes = readFile(rgbBmp);

    // A palette PNG and BMP mixed with an RGB PNG and BMP: under --palette only the first two can
    // be processed.
    const ToolResult r = runTool({"invert", "--yes", "--palette", palettePng, rgbPng, paletteBmp, rgbBmp});
    EXPECT_EQ(r.exitCode, 1);
    // The indices stay the same while the palette itself differs from the corpus original, so only
    // the colour table was inverted.
    EXPECT_EQ(pixelsOfPng(palettePng), indices);
    EXPECT_NE(png::loadPngFile(palettePng).palette,
              png::decodePng(readFile(corpusFile("png/pngsuite/basn3p04.png"))).palette);
    const graphics::Bitmap bitmapAfter = graphics::loadBmpFile(paletteBmp);
    // The BMP's rows hold indices, so they must match the rows from before byte for byte.
    for (int y = 0; y < bitmapBefore.height(); ++y)
        EXPECT_TRUE(std::equal(bitmapBefore.row(y).begin(), bitmapBefore.row(y).end(), bitmapAfter.row(y).begin()));
    // Palette entry 1 is black, so its red becomes 255 - 0 = 255.
    EXPECT_EQ(bitmapAfter.palette()[1].red, 255 - bitmapBefore.palette()[1].red);
    // The two refused files stay unchanged byte for byte, and each gets its own message prefixed
    // with its path.
    EXPECT_EQ(readFile(rgbPng), rgbPngBytes);
    EXPECT_EQ(readFile(rgbBmp), rgbBmpBytes);
    EXPECT_NE(r.err.find(rgbPng + ": 画像にカラーパレットがありません"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(rgbBmp + ": 画像にカラーパレットがありません"), std::string::npos) << r.err;
}

TEST(Formats, ToleranceReachesBitmapsAndStopsAtItsRange)
{
    TempFolder dir;
    const std::string path = dir.file("quad.bmp");
    writeQuad(path); // white, black, red, (1, 0, 0)
    // Command-line colours are written RRGGBB, while TColor values are 0xBBGGRR, so cyan 00FFFF
    // shows up below as 0xFFFF00.
    ToolResult r = runTool({"exchange", "--yes", "--color1", "FE0000", "--color2", "00FFFF", "--tolerance", "1", path});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Red is within 1 of FE0000; (1, 0, 0) is not.
    EXPECT_EQ(pixelsOf(path), (std::vector<graphics::TColor>{0xFFFFFF, 0x000000, 0xFFFF00, 0x000001}));
    // A tolerance of 256 is out of range and gives exit code 2, unlike the 1 given for a refused
    // file.
    r = runTool({"exchange", "--yes", "--tolerance", "256", path});
    EXPECT_EQ(r.exitCode, 2);
}

TEST(Formats, SixteenBitColoursAreExactOnPngAndRefusedOnBitmapsUnlessEightBit)
{
    TempFolder dir;
    const std::string bmp = dir.file("quad.bmp");
    writeQuad(bmp);
    const std::vector<std::uint8_t> before = readFile(bmp);
    // Twelve digits give 16 bits per channel. 1234, 5678 and 9ABC don't reduce to 8 bits for a
    // BMP, so the file is refused and left as it was.
    ToolResult r = runTool({"exchange", "--yes", "--color1", "123456789ABC", bmp});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("チャンネルあたり 16 ビットの色は使えません"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(bmp), before);
    // Each channel here repeats its byte (FFFF, 0000), so the colours reduce exactly to FFFFFF and
    // 00FF00, and the white pixel becomes green.
    r = runTool({"exchange", "--yes", "--color1", "FFFFFFFFFFFF", "--color2", "0000FFFF0000", bmp});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(pixelsOf(bmp)[0], 0x00FF00u);
    // Five digits is neither six nor twelve, so the option is rejected with exit code 2.
    r = runTool({"exchange", "--yes", "--color1", "12345", bmp});
    EXPECT_EQ(r.exitCode, 2);
}

TEST(Formats, ADamagedPngGivesTheFailureLineAndTheReason)
{
    TempFolder dir;
    const std::string path = copyFromCorpus(dir, "png/testpngs/crashers/badcrc.png", "bad.png");
    const std::vector<std::uint8_t> before = readFile(path);
    // The damaged file gets the failure line on standard output, the reason on standard error, and
    // its bytes stay as they were.
    const ToolResult r = runTool({"invert", "--yes", path});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("処理できませんでした:\tbad.png"), std::string::npos) << r.out;
    // The chunk's name comes between these two pieces of the message, so they are checked
    // separately.
    EXPECT_NE(r.err.find(path + ": PNG: チャンク "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("が壊れています (CRC 不一致)"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(path), before);
}

} // namespace
