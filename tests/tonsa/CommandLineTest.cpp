// SPDX-License-Identifier: GPL-2.0-or-later
// The tool's manners in scripts: where the files come from, quiet runs, odd
// names, version and exit codes. The built tool over temporary folders.
#include "Fixtures.h"
#include "ToolRunner.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace testsupport;
using namespace tonsatest;
using graphics::PixelFormat;
using graphics::TColor;

// Every log in these tests starts with this heading, except in quiet runs, which leave it out.
const std::string kHeading = "Tonsa for XP 連続処理の結果\n";
// The pixels pixelsOf is expected to give for a picture from writeQuad once it has been inverted.
const std::vector<TColor> kInverted = {0x000000, 0xFFFFFF, 0xFFFF00, 0xFFFFFE};

// The log is built from these lines: a folder line ending in '/', then one tab-separated line for
// each file in that folder.
std::string folderLine(const std::string& folder)
{
    return "フォルダ:\t" + folder + "/\n";
}
std::string doneLine(const std::string& name)
{
    return "色反転モード処理しました:\t" + name + "\n";
}
std::string failLine(const std::string& name)
{
    return "処理できませんでした:\t" + name + "\t未サポートフォーマット\n";
}

// True only if every pixel equals kInverted in the same order.
bool inverted(const std::string& path)
{
    return pixelsOf(path) == kInverted;
}

struct ListCase {
    const char* name;
    std::vector<std::string> options; // before the list's own option; "LIST" is replaced by the list file
    std::string separator;            // after each name in the list
    // When set, the list is given as the tool's standard input instead of being written to a file.
    bool onStdin;
};

// Line-feed and NUL separators, each tried from a file and from standard input; NUL separation is
// asked for with both -0 and --null.
const ListCase kLists[] = {
    {"lines_in_a_file", {"--files-from", "LIST"}, "\n", false},
    {"lines_on_stdin", {"--files-from", "-"}, "\n", true},
    {"nul_separated_on_stdin", {"-0", "--files-from", "-"}, std::string(1, '\0'), true},
    {"nul_separated_in_a_file", {"--null", "--files-from", "LIST"}, std::string(1, '\0'), false},
};

class FilesFrom : public ::testing::TestWithParam<ListCase> {};

// Each case's name becomes the test name, so names keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lists, FilesFrom, ::testing::ValuesIn(kLists), [](const auto& p) { return p.param.name; });

// The list gives b before a, against name order, so the expected log shows the list's order is
// kept rather than sorted.
TEST_P(FilesFrom, NamesOnTheCommandLineComeFirstThenTheListsInItsOrder)
{
    const ListCase& c = GetParam();
    TempFolder dir;
    const std::string named = dir.file("named.bmp");
    const std::string b = dir.file("b.bmp");
    const std::string a = dir.file("a.bmp");
    for (const auto& p : {named, b, a})
        writeQuad(p);
    // Every name, the last one too, ends with the separator.
    std::string list = b + c.separator + a + c.separator;
    if (c.separator == "\n")
        list += "\n"; // an empty line names nothing
    std::vector<std::string> args = {"invert", "--yes"};
    for (const std::string& o : c.options)
        args.push_back(o == "LIST" ? dir.path() + "/list" : o);
    args.push_back(named);
    if (!c.onStdin)
        writeText(dir.path() + "/list", list);
    const ToolResult r = c.onStdin ? runToolWithInput(args, list) : runTool(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // All three files are in one folder, so a single folder line comes before the three file
    // lines.
    EXPECT_EQ(r.out, kHeading + folderLine(dir.path()) + doneLine("named.bmp") + doneLine("b.bmp") + doneLine("a.bmp"));
    for (const auto& p : {named, b, a})
        EXPECT_TRUE(inverted(p)) << p;
}

TEST(FilesFromList, NulSeparatedNamesMayHoldLineFeedsAndTheLogShowsThemEscaped)
{
    TempFolder dir;
    // These names hold a line feed, a tab and a backslash; a line feed in a name is possible only
    // with NUL-separated lists.
    const std::string odd = dir.file("two\nlines.bmp");
    const std::string tabbed = dir.file("tab\there\\.bmp");
    writeQuad(odd);
    writeQuad(tabbed);
    const ToolResult r = runToolWithInput({"invert", "--yes", "-0", "--files-from", "-"}, odd + '\0' + tabbed + '\0');
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The log writes a line feed as \n and a tab as \t, and doubles a backslash, so every name
    // stays on one line.
    EXPECT_EQ(r.out, kHeading + folderLine(dir.path()) + doneLine("two\\nlines.bmp") + doneLine("tab\\there\\\\.bmp"));
    EXPECT_TRUE(inverted(odd));
    EXPECT_TRUE(inverted(tabbed));
}

TEST(FilesFromList, UnreadableListOrListOnStdinWithoutYesStopsBeforeAnythingIsWritten)
{
    TempFolder dir;
    const std::string a = dir.file("a.bmp");
    writeQuad(a);
    const auto before = readFile(a);
    // A list file that does not exist, a list on standard input without --yes, and --files-from
    // with no value: each must end with exit code 2, an empty log, an error naming the cause and
    // a.bmp unchanged.
    const struct {
        std::vector<std::string> args;
        std::string input;
        const char* saying;
    } cases[] = {
        {{"invert", "--yes", "--files-from", dir.path() + "/no-such-list", a}, "", "no-such-list"},
        {{"invert", "--files-from", "-"}, a + "\n", "--yes"},
        {{"invert", "--files-from"}, "", "files-from"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saying);
        const ToolResult r = runToolWithInput(c.args, c.input);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.saying), std::string::npos) << r.err;
        EXPECT_EQ(readFile(a), before);
    }
}

// Pictures are recognised by their content, whatever the extension or its case; notes.txt,
// fake.bmp and the link to a folder are the three entries not processed.
TEST(Recursive, FoldersGiveTheirPicturesByContentInNameOrderAndCountTheRest)
{
    TempFolder dir;
    const std::string top = dir.path() + "/top";
    writeQuad(dir.file("top/b.bmp"));
    writeQuad(dir.file("top/a-no-extension"), PixelFormat::Bit8);
    writeQuad(dir.file("top/sub/c.BMP"));
    writeText(dir.file("top/notes.txt"), "words");
    writeText(dir.file("top/sub/fake.bmp"), "not a picture");
    writeQuad(dir.file("elsewhere/d.bmp"));
    std::filesystem::create_directory_symlink(dir.path() + "/elsewhere", top + "/link-to-folder");
    const auto outside = readFile(dir.path() + "/elsewhere/d.bmp");

    const ToolResult r = runTool({"invert", "--yes", "-r", top});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Within a folder the files come in name order, "a-no-extension" before "b.bmp", and the
    // subfolder's lines follow the files of the folder above it.
    EXPECT_EQ(r.out, kHeading + folderLine(top) + doneLine("a-no-extension") + doneLine("b.bmp") +
                         folderLine(top + "/sub") + doneLine("c.BMP"));
    EXPECT_NE(r.err.find("3 files in the folders skipped"), std::string::npos) << r.err;
    EXPECT_TRUE(inverted(top + "/b.bmp"));
    EXPECT_TRUE(inverted(top + "/a-no-extension"));
    EXPECT_TRUE(inverted(top + "/sub/c.BMP"));
    EXPECT_EQ(readFile(dir.path() + "/elsewhere/d.bmp"), outside) << "links to folders are not followed";
}

TEST(Recursive, WithoutItAFolderIsAFileThatCannotBeRead)
{
    TempFolder dir;
    writeQuad(dir.file("top/a.bmp"));
    // Without -r a folder is not searched: exit code 1, an error naming the folder, and the
    // picture inside still has kQuad's pixels.
    const ToolResult r = runTool({"invert", "--yes", dir.path() + "/top"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(dir.path() + "/top"), std::string::npos) << r.err;
    EXPECT_EQ(pixelsOf(dir.path() + "/top/a.bmp"), kQuad);
}

TEST(Quiet, OnlyFailuresWithTheirFolderLinesAndMessagesRemain)
{
    TempFolder dir;
    writeQuad(dir.file("one/good.bmp"));
    writeText(dir.file("two/bad.bmp"), "x");
    writeQuad(dir.file("two/good.bmp"));
    writeQuad(dir.file("three/good.bmp"));
    writeText(dir.file("three/notes.txt"), "skipped, but quietly");
    const std::string missing = dir.path() + "/three/missing.bmp";
    // Named outright, a file that is no picture is tried and fails; found in a
    // folder it would be skipped.
    const ToolResult r = runTool({"invert", "--yes", "-q", "-r", dir.path() + "/one", dir.path() + "/two/bad.bmp",
                                  dir.path() + "/two/good.bmp", dir.path() + "/three", missing});
    // One failure is enough for exit code 1; with -q the log keeps only the failed file and its
    // folder line, the missing file is reported on standard error alone, and no skip count is
    // given.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, folderLine(dir.path() + "/two") + failLine("bad.bmp"));
    EXPECT_NE(r.err.find(missing), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("skipped"), std::string::npos) << r.err;
    EXPECT_TRUE(inverted(dir.path() + "/three/good.bmp"));

    // A quiet run that succeeds, here with --quiet and gray, prints nothing to either stream.
    const ToolResult clean = runTool({"gray", "--yes", "--quiet", dir.path() + "/one/good.bmp"});
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_EQ(clean.out, "");
    EXPECT_EQ(clean.err, "");
}

TEST(DashNames, WorkAfterDoubleDashAndOtherwiseTheErrorSaysSo)
{
    TempFolder dir;
    writeQuad(dir.file("-a.bmp"));
    writeQuad(dir.file("-yes.bmp"));
    const auto before = readFile(dir.path() + "/-a.bmp");

    // Without "--" each dash name is read as an option: exit code 2, nothing written, and the
    // error suggests the "--" form; the check compares both files with the bytes of -a.bmp, so it
    // depends on writeQuad having written the same bytes to each.
    for (const char* name : {"-a.bmp", "-yes.bmp"}) {
        SCOPED_TRACE(name);
        const ToolResult refused = runTool({"invert", "--yes", name}, dir.path());
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_EQ(refused.out, "");
        EXPECT_NE(refused.err.find("unknown option " + std::string(name)), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("-- " + std::string(name)), std::string::npos) << refused.err;
        EXPECT_EQ(readFile(dir.path() + "/" + name), before);
    }

    const ToolResult r = runTool({"invert", "--yes", "--", "-a.bmp", "-yes.bmp"}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, kHeading + folderLine(dir.path()) + doneLine("-a.bmp") + doneLine("-yes.bmp"));
    EXPECT_TRUE(inverted(dir.path() + "/-a.bmp"));
}

TEST(EscapedNames, ControlCharactersInFolderAndFileNamesAreShownEscapedEverywhere)
{
    TempFolder dir;
    // The folder name holds the bytes 0x01 and 0x7f and the file name a carriage return; the log
    // shows them as \x01, \x7f and \r.
    const std::string folder = dir.path() + "/f\x01\x7f";
    const std::string bad = dir.file("f\x01\x7f/b\rc.bmp");
    writeText(bad, "x");
    const std::string missing = dir.path() + "/gone\n.bmp";
    const ToolResult r = runTool({"invert", "--yes", bad, missing});
    EXPECT_EQ(r.exitCode, 1);
    // The missing file's folder still gets its own folder line in the log, though its failure
    // appears only on standard error.
    EXPECT_EQ(r.out,
              kHeading + folderLine(dir.path() + "/f\\x01\\x7f") + failLine("b\\rc.bmp") + folderLine(dir.path()));
    EXPECT_NE(r.err.find("gone\\n.bmp"), std::string::npos) << r.err;
    // The only line feed on standard error is the last character: the \n in the missing name is
    // escaped, so the whole message stays on one line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one message, one line";
}

// The shared libraries the built tool asks the loader for (readelf -d).
std::vector<std::string> neededLibraries()
{
    std::vector<std::string> needed;
    // Runs readelf on the built tool through the shell; if popen fails the list stays empty, which
    // the caller's check for at least four libraries catches.
    FILE* pipe = ::popen("readelf -d '" TONSA_TOOL "'", "r");
    if (pipe == nullptr)
        return needed;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        const std::string text = line;
        // "Shared library: [" is 17 characters long, so the name runs from just after it up to
        // ']', for example "libz.so.1".
        const std::size_t open = text.find("Shared library: [");
        if (text.find("(NEEDED)") != std::string::npos && open != std::string::npos)
            needed.push_back(text.substr(open + 17, text.find(']', open) - open - 17));
    }
    ::pclose(pipe);
    return needed;
}

TEST(VersionAndExitCodes, VersionNamesTheToolItsLicenceAndEveryLibraryAndHelpListsTheExitCodes)
{
    const ToolResult version = runTool({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The first line of the version text must match exactly, line feed included.
    EXPECT_EQ(version.out.substr(0, version.out.find('\n') + 1), "tonsa 1.4.3.11\n");
    for (const char* line : {"\nLicense GPL-2.0-or-later", "\nengine 1.4.3.11 (BMP, PNG, TIFF, GIF;", "\nCLI11 "})
        EXPECT_NE(version.out.find(line), std::string::npos) << line;
    // Each library the tool links is named: a new one needs its line (and a row here).
    const std::vector<std::pair<std::string, std::string>> names = {
        {"libpng16.", "\nlibpng 1."},
        {"libz.", "\nzlib 1."},
        {"libdeflate.", "\nlibdeflate 1."},
        {"libisal.", "\nISA-L 2."},
        {"libtiff.", "\nlibtiff 4."},
        {"libgif.", "\ngiflib 5."},
        {"librsvg-2.", "\nlibrsvg 2."},
        {"libcairo.", "\ncairo 1."},
        {"libglib-2.0.", "\nGLib 2."},
        {"libgobject-2.0.", "GObject"},
        {"libgio-2.0.", "\nGLib 2."},
        {"libgdk_pixbuf-2.0.", "\ngdk-pixbuf 2."},
        {"libfontconfig.", "\nfontconfig 2."},
        {"libfreetype.", "\nFreeType 2."},
        {"libstdc++.", "\nGNU C++ library "},
        {"libgcc_s.", "libgcc_s"},
        {"libc.", "\nGNU C library 2."},
        {"libm.", "\nGNU C library 2."},
        // The sanitizers' runtimes of the sanitizer build: no part of the tool as shipped.
        {"libasan.", ""},
        {"libubsan.", ""}};
    const std::vector<std::string> needed = neededLibraries();
    // A readelf that is missing or finds nothing would leave no library to check, and the test
    // would pass without checking anything; at least four are required.
    EXPECT_GE(needed.size(), 4u) << "readelf found too little";
    for (const std::string& library : needed) {
        const auto row = std::find_if(names.begin(), names.end(),
                                      [&](const auto& n) { return library.rfind(n.first, 0) == 0; });
        ASSERT_NE(row, names.end()) << library << " is linked but --version does not name it";
        // An empty second string marks a library the version text need not name, as with the
        // sanitizer runtimes.
        if (!row->second.empty()) {
            EXPECT_NE(version.out.find(row->second), std::string::npos) << library << ": " << version.out;
        }
    }
    // The version text ends with a line feed and contains no empty lines.
    EXPECT_EQ(version.out.back(), '\n');
    EXPECT_EQ(version.out.find("\n\n"), std::string::npos);

    // Both the general help and the invert subcommand's help must list exit codes 0, 1 and 2, each
    // written with two spaces on either side.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--help"}, {"invert", "--help"}}) {
        const ToolResult help = runTool(args);
        EXPECT_EQ(help.exitCode, 0);
        for (const char* code : {"Exit status", "  0  ", "  1  ", "  2  "})
            EXPECT_NE(help.out.find(code), std::string::npos) << code;
    }
}

} // namespace
