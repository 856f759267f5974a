// SPDX-License-Identifier: GPL-2.0-or-later
// The built tool over temporary folders, with no terminal attached.
#include "Fixtures.h"
#include "ToolRunner.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

#include "engine/graphics/BmpCodec.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace testsupport;
using namespace tonsatest;
using graphics::PixelFormat;
using graphics::TColor;

// The heading line every modifying run prints first.
const std::string kHeading = "Tonsa for XP 連続処理の結果\n";

// A folder line ends in a slash. The done line carries the mode's label, and the failure line
// carries the unsupported-format reason.
std::string folderLine(const std::string& folder)
{
    return "フォルダ:\t" + folder + "/\n";
}
std::string doneLine(const std::string& label, const std::string& name)
{
    return label + "処理しました:\t" + name + "\n";
}
std::string failLine(const std::string& name)
{
    return "処理できませんでした:\t" + name + "\t未サポートフォーマット\n";
}

// One mode: its arguments, the label in its done lines, the quad's four pixels afterwards, and the
// count a dry run reports.
struct ModeCase {
    const char* name;
    std::vector<std::string> args;
    const char* label;
    std::vector<TColor> expected; // the four pixels of the quad after the run
    int changed;                  // what a dry run reports
};

// The quad starts as FFFFFF, 000000, 0000FF, 000001, as the exchange default row and its count of
// 2 show, and invert turns each into its complement. gray turns 0000FF into 555555 and 000001 into
// 000000, so 2 change. The web-order colours FF0000 and #010000 parse to 0x0000FF and 0x000001,
// which the exchange then swaps.
const ModeCase kModes[] = {
    {"invert", {"invert"}, "色反転モード", {0x000000, 0xFFFFFF, 0xFFFF00, 0xFFFFFE}, 4},
    {"gray", {"gray"}, "グレースケール化", {0xFFFFFF, 0x000000, 0x555555, 0x000000}, 2},
    {"invgray", {"invgray"}, "反転グレースケール化", {0x000000, 0xFFFFFF, 0xAAAAAA, 0xFFFFFF}, 4},
    {"exchange_default_white_black", {"exchange"}, "色交換モード", {0x000000, 0xFFFFFF, 0x0000FF, 0x000001}, 2},
    {"exchange_web_order_colours",
     {"exchange", "--color1", "FF0000", "--color2", "#010000"},
     "色交換モード",
     {0xFFFFFF, 0x000000, 0x000001, 0x0000FF},
     2},
};

class EveryMode : public ::testing::TestWithParam<ModeCase> {};

INSTANTIATE_TEST_SUITE_P(Modes, EveryMode, ::testing::ValuesIn(kModes), [](const auto& p) { return p.param.name; });

TEST_P(EveryMode, InPlaceWithYesRewritesEachFileAndLogsIt)
{
    const ModeCase& c = GetParam();
    TempFolder dir;
    const std::string q24 = dir.file("a/q24.bmp");
    const std::string q8 = dir.file("a/q8.bmp");
    // The same quad in 24-bit and in 8-bit form. The second must keep its 8-bit format after the
    // rewrite.
    writeQuad(q24, PixelFormat::Bit24);
    writeQuad(q8, PixelFormat::Bit8);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--yes", q24, q8});
    const ToolResult r = runTool(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // One folder line covers both files because they share a folder; a done line for each follows
    // in argument order.
    EXPECT_EQ(r.out,
              kHeading + folderLine(dir.path() + "/a") + doneLine(c.label, "q24.bmp") + doneLine(c.label, "q8.bmp"));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(pixelsOf(q24), c.expected);
    EXPECT_EQ(pixelsOf(q8), c.expected); // the table holds every expected colour
    EXPECT_EQ(graphics::loadBmpFile(q8).pixelFormat(), PixelFormat::Bit8);
}

TEST_P(EveryMode, DryRunCountsAndWritesNothing)
{
    const ModeCase& c = GetParam();
    TempFolder dir;
    const std::string q24 = dir.file("q24.bmp");
    writeQuad(q24);
    const auto before = readFile(q24);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--dry-run", q24});
    const ToolResult r = runTool(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // A dry run prints how many pixels would change instead of a done line, and leaves the bytes
    // as they were.
    EXPECT_EQ(r.out, kHeading + folderLine(dir.path()) + "dry run:\tq24.bmp\t" + std::to_string(c.changed) +
                         " pixels would change\n");
    EXPECT_EQ(readFile(q24), before);
}

TEST(TonsaRun, OutputFolderGetsTheResultsUnderTheSameNamesAndInputsStay)
{
    TempFolder dir;
    const std::string a = dir.file("in1/a.bmp");
    const std::string b = dir.file("in2/b.bmp");
    writeQuad(a);
    writeQuad(b);
    const auto before = readFile(a);
    const std::string out = dir.path() + "/out/new";
    // The nested output folder is created; the inputs keep their bytes.
    const ToolResult r = runTool({"invert", "-o", out, a, b});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readFile(a), before);
    EXPECT_EQ(pixelsOf(out + "/a.bmp"), (std::vector<TColor>{0x000000, 0xFFFFFF, 0xFFFF00, 0xFFFFFE}));
    EXPECT_EQ(pixelsOf(out + "/b.bmp"), (std::vector<TColor>{0x000000, 0xFFFFFF, 0xFFFF00, 0xFFFFFE}));
    // Each input folder gets its own folder line, placed before the file in it.
    EXPECT_EQ(r.out, kHeading + folderLine(dir.path() + "/in1") + doneLine("色反転モード", "a.bmp") +
                         folderLine(dir.path() + "/in2") + doneLine("色反転モード", "b.bmp"));
}

TEST(TonsaRun, BadFilesGetTheirLineOrMessageAndTheRunGoesOn)
{
    TempFolder dir;
    const std::string good1 = dir.file("good1.bmp");
    const std::string text = dir.file("text.bmp");
    const std::string missing = dir.file("missing.bmp");
    const std::string good2 = dir.file("good2.bmp");
    writeQuad(good1);
    writeText(text, "not a picture\n");
    writeQuad(good2);
    // The text file gets a failure line on stdout. The missing file is named only on stderr and
    // has no line on stdout. good2 is still processed after both, and the run exits 1.
    const ToolResult r = runTool({"invert", "--yes", good1, text, missing, good2});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, kHeading + folderLine(dir.path()) + doneLine("色反転モード", "good1.bmp") + failLine("text.bmp") +
                         doneLine("色反転モード", "good2.bmp"));
    EXPECT_NE(r.err.find(missing), std::string::npos) << r.err;
    EXPECT_EQ(readFile(text),
              std::vector<std::uint8_t>({'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e', '\n'}));
    EXPECT_EQ(pixelsOf(good2)[0], 0x000000u);
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "no colours into a pipe";
}

TEST(TonsaRun, UnwritableOutputIsNamedOnStderrAndTheRunGoesOn)
{
    TempFolder dir;
    const std::string a = dir.file("a.bmp");
    writeQuad(a);
    // Nobody, not even root, may create files here.
    const ToolResult r = runTool({"gray", "-o", "/proc", a});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("/proc/a.bmp"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, kHeading + folderLine(dir.path()));
}

TEST(TonsaRun, ReadOnlyFileInPlaceIsNamedAndLeftUntouched)
{
    // Root too: a file without any write bit is read-only for everyone.
    TempFolder dir;
    const std::string a = dir.file("a.bmp");
    const std::string b = dir.file("b.bmp");
    writeQuad(a);
    writeQuad(b);
    // Leaves the file with no write bit at all.
    std::filesystem::permissions(a, std::filesystem::perms::owner_read);
    const auto before = readFile(a);
    const ToolResult r = runTool({"invert", "--yes", a, b});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("ファイル " + a + " を作成できません: 読み取り専用です"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(a), before);
    EXPECT_EQ(pixelsOf(b)[0], 0x000000u);
}

TEST(TonsaRun, FailuresNameTheirCause)
{
    TempFolder dir;
    const std::string missing = dir.file("missing.bmp");
    const std::string fifo = dir.file("pipe.bmp");
    // A FIFO, a folder and a missing file each fail with their own reason. The 2 x 2 big.bmp fits
    // the 1 MiB budget, so it is never named.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string big = dir.file("big.bmp");
    writeQuad(big);
    // Without the check the pipe, which has no writer, would block the run.
    const ToolResult r = runTool({"invert", "--yes", "--pixel-memory", "1", missing, fifo, dir.path(), big});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("ファイル " + missing + " は開けません: No such file or directory"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("ファイル " + fifo + " は開けません: 通常のファイルではありません (FIFO)"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("ファイル " + dir.path() + " は開けません: Is a directory"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(big), std::string::npos) << "a 2 x 2 picture fits in 1 MiB: " << r.err;

    // 1 MiB cannot hold 1024 x 1024 pixels of 24 bits.
    const std::string large = dir.file("large.bmp");
    graphics::saveBmpFile(graphics::Bitmap(1024, 1024, PixelFormat::Bit24), large);
    const ToolResult l = runTool({"invert", "--yes", "--pixel-memory", "1", large});
    EXPECT_EQ(l.exitCode, 1);
    // 1024 x 1024 pixels at 3 bytes each is 3145728 bytes, and a budget of 1 is 1048576 bytes, so
    // the file is refused before its pixels are read.
    EXPECT_NE(l.err.find(large + ": メモリが不足しています: 画像のピクセルに 3145728 バイト必要です。上限は 1048576 "
                                 "バイトです (--pixel-memory)"),
              std::string::npos)
        << l.err;
    EXPECT_EQ(runTool({"invert", "--yes", large}).exitCode, 0) << "the default budget holds it";
}

// a is replaced by a new file, so other, its second name, keeps the old bytes. The tool warns with
// the count of other links, 1 here, and still exits 0.
TEST(TonsaRun, OtherHardLinksAreWarnedAboutAndKeepTheOldContent)
{
    TempFolder dir;
    const std::string a = dir.file("a.bmp");
    const std::string other = dir.file("other.bmp");
    writeQuad(a);
    ASSERT_EQ(::link(a.c_str(), other.c_str()), 0);
    const auto before = readFile(a);
    const ToolResult r = runTool({"invert", "--yes", a});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.err.find("tonsa: 警告: " + a + " にはほかに 1 個のハードリンクがあり、それらは古い内容のままです"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(readFile(other), before);
    EXPECT_EQ(pixelsOf(a)[0], 0x000000u);
}

// In place, with no --yes and no terminal to ask on, the run exits 2 before reading any file and
// points at --yes.
TEST(TonsaRun, InPlaceWithoutYesAndWithoutATerminalRefusesAndWritesNothing)
{
    TempFolder dir;
    const std::string a = dir.file("a.bmp");
    writeQuad(a);
    const auto before = readFile(a);
    const ToolResult r = runTool({"invert", a});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("--yes"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(a), before);
}

TEST(TonsaRun, UsageErrorsExitWithTwoAndWriteNothing)
{
    TempFolder dir;
    const std::string a = dir.file("a.bmp");
    writeQuad(a);
    const auto before = readFile(a);
    // The cases cover: no arguments, a mode without files, an unknown mode or option, bad colours,
    // colours outside exchange, zero jobs, a dry run with an output folder, and two results with
    // one name. Each exits 2 with nothing on stdout and leaves a untouched.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"invert"},
        {"repaint", "--yes", a},
        {"invert", "--yes", "--bogus", a},
        {"exchange", "--yes", "--color1", "FFF", a},
        {"exchange", "--yes", "--color2", "GG0000", a},
        {"invert", "--color1", "FF0000", "--yes", a}, // colours belong to the exchange alone
        {"invert", "--yes", "-j", "0", a},
        {"invert", "--dry-run", "-o", dir.path() + "/out", a},
        {"invert", "-o", dir.path() + "/out", a, dir.file("other/a.bmp")}, // two results, one name
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a2 : args)
            shown += a2 + " ";
        SCOPED_TRACE(shown);
        const ToolResult r = runTool(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
        EXPECT_EQ(readFile(a), before);
    }
    // None of the runs created the result in the output folder.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/out/a.bmp"));
}

TEST(TonsaRun, HelpNamesCommandsAndOptions)
{
    const ToolResult help = runTool({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* word : {"info", "exchange", "invert", "gray", "invgray"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    const ToolResult modeHelp = runTool({"exchange", "--help"});
    for (const char* word : {"--color1", "--color2", "--yes", "--output", "--dry-run", "--jobs", "--quiet",
                             "--files-from", "--null", "--recursive"})
        EXPECT_NE(modeHelp.out.find(word), std::string::npos) << word;
}

// 36 files across four jobs must log in input order. The folder is (i / 5) % 3, so f0 holds 0-4
// and comes back at 15-19. A folder line is printed again whenever the folder differs from the
// previous file's. Files 3, 10, 17, 24 and 31 are text and fail, so the run exits 1.
TEST(TonsaRun, ParallelJobsKeepTheInputOrder)
{
    TempFolder dir;
    std::vector<std::string> args = {"gray", "--yes", "-j", "4"};
    std::string expected = kHeading;
    std::string lastFolder;
    for (int i = 0; i < 36; ++i) {
        // Folders change every few files and come back; every seventh file is no picture.
        const std::string folder = "f" + std::to_string((i / 5) % 3);
        const std::string name = "p" + std::to_string(i) + ".bmp";
        const std::string path = dir.file(folder + "/" + name);
        if (folder != lastFolder)
            expected += folderLine(dir.path() + "/" + folder);
        lastFolder = folder;
        if (i % 7 == 3) {
            writeText(path, "x");
            expected += failLine(name);
        } else {
            writeQuad(path, i % 2 ? PixelFormat::Bit8 : PixelFormat::Bit24);
            expected += doneLine("グレースケール化", name);
        }
        args.push_back(path);
    }
    const ToolResult r = runTool(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, expected);
}

TEST(TonsaRun, RelativePathsGetFullFolderLines)
{
    TempFolder dir;
    writeQuad(dir.file("sub/a.bmp"));
    writeQuad(dir.file("b.bmp"));
    // Run from the temp folder: "./sub/../b.bmp" must show as the temp folder itself and
    // "sub/a.bmp" as its full sub path.
    const ToolResult r = runTool({"invert", "--yes", "sub/a.bmp", "./sub/../b.bmp"}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, kHeading + folderLine(dir.path() + "/sub") + doneLine("色反転モード", "a.bmp") +
                         folderLine(dir.path()) + doneLine("色反転モード", "b.bmp"));
}

// info prints path, width x height and format on one line per file. An unsupported file shows "-"
// for its size, and a missing one goes to stderr; either makes the exit 1.
TEST(TonsaInfo, OneLinePerFileAndFailuresMarked)
{
    TempFolder dir;
    const std::string q24 = dir.file("q24.bmp");
    const std::string q8 = dir.file("表.bmp");
    const std::string text = dir.file("text.bmp");
    writeQuad(q24);
    writeQuad(q8, PixelFormat::Bit8);
    writeText(text, "hello");
    const ToolResult r = runTool({"info", q24, q8, text, dir.path() + "/missing.bmp"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, q24 + "\t2x2\t24bit : TrueColorビットマップ\n" + q8 + "\t2x2\t8bit : 256色 ビットマップ\n" + text +
                         "\t-\t未サポートフォーマット\n");
    EXPECT_NE(r.err.find("missing.bmp"), std::string::npos);
}

} // namespace
