// SPDX-License-Identifier: GPL-2.0-or-later
// The built tool on pictures its operation leaves as they were: nothing is
// written in place (content, times and inode stay), the log says so and counts
// them apart; another folder still gets its copy; a dry run is not affected.
#include "Fixtures.h"
#include "ToolRunner.h"
#include "tests/support/Corpus.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using namespace testsupport;
using namespace tonsatest;

// The first line of every log that is not quiet; the expected output is compared in full, so this
// must match to the byte.
const std::string kHeading = "Tonsa for XP 連続処理の結果\n";

struct stat statOf(const std::string& path)
{
    // Zeroed so that a failed stat, reported by EXPECT_EQ without ending the test, still returns
    // defined values.
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

bool sameTime(const timespec& a, const timespec& b)
{
    // Times are compared to the nanosecond, since a rewrite within the same second would leave
    // tv_sec as it was.
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// What a rewrite would change even when it wrote the same bytes.
void expectUntouched(const struct stat& before, const struct stat& after)
{
    EXPECT_EQ(after.st_ino, before.st_ino) << "replaced by a new file";
    EXPECT_TRUE(sameTime(after.st_mtim, before.st_mtim)) << "modified";
    // ctime moves on any write, rename or metadata change, so this catches a rewrite that restored
    // the old mtime.
    EXPECT_TRUE(sameTime(after.st_ctim, before.st_ctim)) << "status changed";
    EXPECT_EQ(after.st_size, before.st_size);
}

struct UnchangedCase {
    const char* name;
    const char* picture; // under the corpus
    std::vector<std::string> operation;
};

// Exchanges two colours that these pictures are expected not to contain, so the operation finds no
// pixel to change.
const std::vector<std::string> kAbsentColours = {"exchange", "--color1", "123456", "--color2", "654321"};

// Takes the list by value and returns it with --palette appended, leaving kAbsentColours as it
// was.
std::vector<std::string> withPalette(std::vector<std::string> args)
{
    args.push_back("--palette");
    return args;
}

// One row per picture and operation; each name becomes the test's name, so names must stay unique
// and use only letters, digits and underscores.
const UnchangedCase kUnchanged[] = {
    {"bmp_rle4_absent_colours", "bmpsuite/g/pal4rle.bmp", kAbsentColours},
    {"bmp_rle8_absent_colours", "bmpsuite/g/pal8rle.bmp", kAbsentColours},
    {"bmp_24bit_absent_colours", "bmpsuite/g/rgb24.bmp", kAbsentColours},
    {"bmp_32bit_absent_colours", "bmpsuite/g/rgb32.bmp", kAbsentColours},
    {"bmp_palette_absent_colours", "bmpsuite/g/pal8.bmp", kAbsentColours},
    {"bmp_1bit_absent_colours", "bmpsuite/g/pal1.bmp", kAbsentColours},
    {"bmp_16bit_absent_colours", "bmpsuite/g/rgb16-565.bmp", kAbsentColours},
    {"bmp_grey_palette_gray", "bmpsuite/g/pal8gs.bmp", {"gray"}},
    {"bmp_palette_only_absent_colours", "bmpsuite/g/pal8.bmp", withPalette(kAbsentColours)},
    {"png_rgb8_absent_colours", "png/pngsuite/basn2c08.png", kAbsentColours},
    {"png_rgb16_absent_colours", "png/pngsuite/basn2c16.png", kAbsentColours},
    {"png_grey_gray", "png/pngsuite/basn0g08.png", {"gray"}},
    {"png_grey_alpha_gray", "png/pngsuite/basn4a16.png", {"gray"}},
    {"png_palette_absent_colours", "png/pngsuite/basn3p04.png", kAbsentColours},
    {"png_interlaced_palette_only_absent_colours", "png/pngsuite/ibasn3p08.png", withPalette(kAbsentColours)},
    {"png_transparent_key_absent_colours", "png/pngsuite/ftbrn2c08.png", kAbsentColours},
};

// Lets gtest print a row by its name in failure messages instead of its raw bytes.
void PrintTo(const UnchangedCase& row, std::ostream* out)
{
    *out << row.name;
}

class UnchangedPicture : public ::testing::TestWithParam<UnchangedCase> {};

INSTANTIATE_TEST_SUITE_P(Pictures, UnchangedPicture, ::testing::ValuesIn(kUnchanged),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_P(UnchangedPicture, InPlaceIsNotWrittenAndTheLogSaysUnchanged)
{
    TempFolder dir;
    // The copy keeps the corpus file's name, which the log line must then show.
    const std::string name = std::filesystem::path(GetParam().picture).filename().string();
    const std::string path = copyFromCorpus(dir, GetParam().picture, name);
    const std::vector<std::uint8_t> bytes = readFile(path);
    // Taken before the run so expectUntouched can compare inode, times and size afterwards.
    const struct stat before = statOf(path);

    std::vector<std::string> args = GetParam().operation;
    // --yes and the path go after the operation's own arguments.
    args.insert(args.end(), {"--yes", path});
    const ToolResult r = runTool(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The heading, the folder with a trailing slash, then one 変更なし (unchanged) line for the file,
    // and nothing else.
    EXPECT_EQ(r.out, kHeading + "フォルダ:\t" + dir.path() + "/\n" + "変更なし:\t" + name + "\n");
    EXPECT_NE(r.err.find("1 file unchanged, left as they were; 0 processed"), std::string::npos) << r.err;
    expectUntouched(before, statOf(path));
    EXPECT_EQ(readFile(path), bytes);
    // Only the picture may remain in the folder; any other entry would be a leftover temporary
    // file.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{name}) << "no temporary file left behind";
}

// The same pictures in a dry run: counted as ever, no line of their own.
TEST_P(UnchangedPicture, ADryRunReportsNoPixelAndNothingElse)
{
    TempFolder dir;
    const std::string name = std::filesystem::path(GetParam().picture).filename().string();
    const std::string path = copyFromCorpus(dir, GetParam().picture, name);
    std::vector<std::string> args = GetParam().operation;
    args.insert(args.end(), {"--dry-run", path});
    const ToolResult r = runTool(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A dry run still prints its line, with a count of 0 pixels, while stderr must not mention
    // unchanged at all.
    EXPECT_EQ(r.out, kHeading + "フォルダ:\t" + dir.path() + "/\n" + "dry run:\t" + name + "\t0 pixels would change\n");
    EXPECT_EQ(r.err.find("unchanged"), std::string::npos) << r.err;
}

TEST(UnchangedRun, ChangedAndUnchangedFilesAreCountedApart)
{
    TempFolder dir;
    const std::string grey = copyFromCorpus(dir, "png/pngsuite/basn0g08.png", "grey.png");
    const std::string colour = copyFromCorpus(dir, "png/pngsuite/basn2c08.png", "colour.png");
    const std::string bitmap = copyFromCorpus(dir, "bmpsuite/g/pal8gs.bmp", "grey.bmp");
    const struct stat greyBefore = statOf(grey);
    const struct stat colourBefore = statOf(colour);
    const struct stat bitmapBefore = statOf(bitmap);

    // Lines follow the order of the arguments: the two grey pictures are unchanged, and the colour
    // one gets the grayscale-processed line.
    const ToolResult r = runTool({"gray", "--yes", grey, colour, bitmap});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, kHeading + "フォルダ:\t" + dir.path() + "/\n" + "変更なし:\tgrey.png\n" +
                         "グレースケール化処理しました:\tcolour.png\n" + "変更なし:\tgrey.bmp\n");
    EXPECT_NE(r.err.find("2 files unchanged, left as they were; 1 processed"), std::string::npos) << r.err;
    expectUntouched(greyBefore, statOf(grey));
    expectUntouched(bitmapBefore, statOf(bitmap));
    // Only the processed picture gets a new inode: it is replaced rather than written in place.
    EXPECT_NE(statOf(colour).st_ino, colourBefore.st_ino);
}

TEST(UnchangedRun, QuietRunsPrintNeitherTheLineNorTheCount)
{
    TempFolder dir;
    const std::string path = copyFromCorpus(dir, "png/pngsuite/basn0g08.png", "grey.png");
    // With --quiet neither the per-file line nor the count on stderr appears, so both streams are
    // empty.
    const ToolResult r = runTool({"gray", "--yes", "--quiet", path});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

// The output folder is to hold every picture of the run, changed or not.
TEST(UnchangedRun, AnOutputFolderStillGetsTheUnchangedPicture)
{
    TempFolder dir;
    // Copied under in/ so that the output folder out is a sibling of it and the folder line reads
    // in/.
    const std::string path = copyFromCorpus(dir, "png/pngsuite/basn2c08.png", "in/picture.png");
    const std::string out = dir.path() + "/out";
    std::vector<std::string> args = kAbsentColours;
    args.insert(args.end(), {"--output", out, path});
    const ToolResult r = runTool(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, kHeading + "フォルダ:\t" + dir.path() + "/in/\n" + "変更なし:\tpicture.png\n");
    EXPECT_NE(r.err.find("1 file unchanged, written as they were; 0 processed"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(out + "/picture.png"), readFile(path)) << "nothing changed, so the file is written as it was";
}

TEST(UnchangedRun, TheLineIsEnglishInAnEnglishLocale)
{
    TempFolder dir;
    const std::string path = copyFromCorpus(dir, "png/pngsuite/basn0g08.png", "grey.png");
    // Empty values unset LANGUAGE, LC_ALL and LC_MESSAGES, each of which would take precedence
    // over LANG for messages, so LANG alone picks English.
    const ToolResult r = runToolIn({{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "en_US.UTF-8"}},
                                   {"gray", "--yes", path});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Only the unchanged line is checked; the heading is not compared here.
    EXPECT_NE(r.out.find("\nUnchanged:\tgrey.png\n"), std::string::npos) << r.out;
}

} // namespace
