// SPDX-License-Identifier: GPL-2.0-or-later
// The built tool on TIFF and GIF files made by ImageMagick: found by content
// in a folder, described by info, processed in place and back exactly,
// refused with the reason and left untouched.
#include "Fixtures.h"
#include "ToolRunner.h"

#include "tests/imagetools/ImageTools.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testsupport;
using namespace tonsatest;

// A picture made by ImageMagick from a small plasma: `options`, then the
// output written as `format` (TIFF, GIF) under `name`, whatever it says.
std::string make(const TempFolder& dir, const std::string& name, const std::string& format, const std::string& options)
{
    const std::string path = dir.file(name);
    imagetools::run("/usr/bin/convert -seed 5 -size 24x16 plasma: " + options + " " +
                    imagetools::quoted(format + ":" + path));
    return path;
}

TEST(GifTiff, FoundByContentInAFolderAndInvertedBackExactly)
{
    TempFolder dir;
    const std::string tiff = make(dir, "pictures/scan", "TIFF", "-depth 8 -compress lzw");
    const std::string gif = make(dir, "pictures/icon.dat", "GIF", "-colors 16");
    writeText(dir.file("pictures/notes.txt"), "no picture");
    const std::vector<std::uint8_t> tiffBefore = readFile(tiff);
    const std::vector<std::uint8_t> gifBefore = readFile(gif);
    for (int round = 0; round < 2; ++round) {
        const ToolResult r = runTool({"invert", "--yes", "-r", dir.file("pictures")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("処理しました:\ticon.dat"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("処理しました:\tscan"), std::string::npos) << r.out;
        EXPECT_EQ(readFile(tiff) == tiffBefore, round == 1);
        EXPECT_EQ(readFile(gif) == gifBefore, round == 1);
    }
}

TEST(GifTiff, InfoDescribesPagesAndFrames)
{
    TempFolder dir;
    const std::string tiff = make(dir, "two.tif", "TIFF", "-monochrome -compress group4 '(' +clone -flop ')'");
    const std::string gif = make(dir, "anim.gif", "GIF", "-colors 8 '(' +clone -negate ')'");
    const ToolResult r = runTool({"info", tiff, gif});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, tiff + "\t24x16\tTIFF min-is-white 1-bit, CCITT G4, 2 pages\n" + gif +
                         "\t24x16\tGIF 8 colours, 2 frames, local colour tables\n");
}

TEST(GifTiff, ARefusedTiffGivesTheFailureLineAndTheReasonAndStaysAsItWas)
{
    TempFolder dir;
    const std::string jpeg = make(dir, "photo.tif", "TIFF", "-compress jpeg");
    const std::vector<std::uint8_t> before = readFile(jpeg);
    const ToolResult r = runTool({"gray", "--yes", jpeg});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("処理できませんでした:\tphoto.tif"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("TIFF: 圧縮方式 JPEG は非可逆です"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(jpeg), before);
}

// --palette acts on a colour map as the operation does anyway; a picture
// without one is refused, and a dry run counts without writing.
TEST(GifTiff, PaletteAndDryRun)
{
    TempFolder dir;
    const std::string palette = make(dir, "palette.tif", "TIFF", "-colors 6 -type palette -compress lzw");
    const std::string rgb = make(dir, "rgb.tif", "TIFF", "-depth 8");
    const std::string gif = make(dir, "icon.gif", "GIF", "-colors 6");
    const std::vector<std::uint8_t> rgbBefore = readFile(rgb);
    const std::vector<std::uint8_t> gifBefore = readFile(gif);
    ToolResult r = runTool({"invert", "--dry-run", gif});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("dry run:\ticon.gif\t384 pixels would change"), std::string::npos) << r.out;
    EXPECT_EQ(readFile(gif), gifBefore);
    r = runTool({"invert", "--yes", "--palette", palette, rgb});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("処理しました:\tpalette.tif"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(rgb + ": 画像にカラーパレットがありません"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(rgb), rgbBefore);
}

} // namespace
