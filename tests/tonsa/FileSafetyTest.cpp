// SPDX-License-Identifier: GPL-2.0-or-later
// The tool under the ways people take: output folders holding links, two runs
// on one file, one file under several names, debris of killed runs, empty and
// odd files, bytes around the pixels, lists that are no lists, and messages
// that say the cause.
#include "Fixtures.h"
#include "ToolRunner.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

#include "engine/graphics/BmpCodec.h"
#include "engine/png/PngChunks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace testsupport;
using namespace tonsatest;
namespace fs = std::filesystem;

const std::vector<graphics::TColor> kInverted = {0x000000, 0xFFFFFF, 0xFFFF00, 0xFFFFFE};

bool isLink(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::vector<std::string> temporaryFiles(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().ends_with(".tonsa-part"))
            names.push_back(entry.path().string());
    return names;
}

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// -o DIR writes new files in DIR. An entry of that name is replaced as an
// entry, never followed; an output that is the input itself is refused.
struct OutputCase {
    const char* name;
    // Makes what lies in the output folder before the run (in: the input,
    // out: the folder, other: a file elsewhere); returns the -o argument.
    std::function<std::string(const std::string& in, const std::string& out, const std::string& other)> setUp;
    bool refused;
};

class OutputFolder : public testing::TestWithParam<OutputCase> {};

TEST_P(OutputFolder, NeverWritesThroughALinkNorOverItsInput)
{
    TempFolder dir;
    const std::string in = dir.file("in/x.bmp");
    const std::string other = dir.file("other.bmp");
    fs::create_directories(dir.path() + "/out");
    writeQuad(in);
    writeQuad(other);
    const auto inBefore = readFile(in);
    const std::string output = GetParam().setUp(in, dir.path() + "/out", other);
    const ToolResult r = runTool({"invert", "-o", output, in});
    EXPECT_EQ(readFile(in), inBefore) << "the input is never written";
    EXPECT_EQ(readFile(other), inBefore) << "nor a file a link leads to";
    EXPECT_FALSE(fs::exists(dir.file("nowhere.bmp"))) << "nor a file a dangling link names";
    if (GetParam().refused) {
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("を作成できません: 入力ファイルそのものです"), std::string::npos) << r.err;
    } else {
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_FALSE(isLink(output + "/x.bmp"));
        EXPECT_EQ(pixelsOf(output + "/x.bmp"), kInverted);
    }
}

const OutputCase kOutputs[] = {
    {"link_to_the_input",
     [](const std::string& in, const std::string& out, const std::string&) {
         fs::create_symlink(in, out + "/x.bmp");
         return out;
     },
     true},
    {"hard_link_to_the_input",
     [](const std::string& in, const std::string& out, const std::string&) {
         fs::create_hard_link(in, out + "/x.bmp");
         return out;
     },
     true},
    {"the_inputs_own_folder",
     [](const std::string& in, const std::string&, const std::string&) { return fs::path(in).parent_path().string(); },
     true},
    {"link_to_another_file",
     [](const std::string&, const std::string& out, const std::string& other) {
         fs::create_symlink(other, out + "/x.bmp");
         return out;
     },
     false},
    {"dangling_link",
     [](const std::string&, const std::string& out, const std::string& other) {
         fs::create_symlink(fs::path(other).parent_path() / "nowhere.bmp", out + "/x.bmp");
         return out;
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Entries, OutputFolder, testing::ValuesIn(kOutputs),
                         [](const auto& p) { return std::string(p.param.name); });

// Two runs on one file take turns: the second reads what the first wrote, so
// inverting twice gives the picture back, and neither run loses the other's.
TEST(TwoRuns, OnOneFileTakeTurns)
{
    TempFolder dir;
    const std::string path = dir.file("f.bmp");
    writeQuad(path);
    const auto original = readFile(path);
    for (int round = 0; round < 5; ++round) {
        ToolResult first;
        ToolResult second;
        std::thread a([&] { first = runTool({"invert", "--yes", "-q", path}); });
        std::thread b([&] { second = runTool({"invert", "--yes", "-q", path}); });
        a.join();
        b.join();
        EXPECT_EQ(first.exitCode, 0) << first.err;
        EXPECT_EQ(second.exitCode, 0) << second.err;
        EXPECT_EQ(readFile(path), original) << "round " << round << ": inverted " << "once, not twice";
    }
    EXPECT_EQ(temporaryFiles(dir.path()), std::vector<std::string>{});
}

// Each file is processed once per run, however it is named; a repeat is
// noted once.
struct NamesCase {
    const char* name;
    // Makes the names; returns the arguments after "invert --yes".
    std::function<std::vector<std::string>(const TempFolder&, const std::string& file)> names;
};

class OneFileManyNames : public testing::TestWithParam<NamesCase> {};

TEST_P(OneFileManyNames, IsProcessedOnce)
{
    TempFolder dir;
    const std::string file = dir.file("pics/x.bmp");
    writeQuad(file);
    std::vector<std::string> args = {"invert", "--yes"};
    const std::vector<std::string> names = GetParam().names(dir, file);
    args.insert(args.end(), names.begin(), names.end());
    const ToolResult r = runTool(args, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(pixelsOf(file), kInverted) << "inverted once, not twice";
    EXPECT_EQ(count(r.out, "処理しました"), 1u) << r.out;
    EXPECT_EQ(count(r.err, "is the same file as"), 1u) << r.err;
}

const NamesCase kNames[] = {
    {"dot_slash",
     [](const TempFolder&, const std::string&) { return std::vector<std::string>{"pics/x.bmp", "./pics/x.bmp"}; }},
    {"symbolic_link",
     [](const TempFolder& dir, const std::string& file) {
         fs::create_symlink(file, dir.file("link.bmp"));
         return std::vector<std::string>{file, dir.file("link.bmp")};
     }},
    {"hard_link",
     [](const TempFolder& dir, const std::string& file) {
         fs::create_hard_link(file, dir.file("pics/y.bmp"));
         return std::vector<std::string>{file, dir.file("pics/y.bmp")};
     }},
    {"recursive_through_a_file_link",
     [](const TempFolder& dir, const std::string& file) {
         fs::create_symlink(file, dir.file("pics/z-link.bmp"));
         return std::vector<std::string>{"-r", dir.path() + "/pics"};
     }},
};

INSTANTIATE_TEST_SUITE_P(Names, OneFileManyNames, testing::ValuesIn(kNames),
                         [](const auto& p) { return std::string(p.param.name); });

// What a killed run leaves is no picture: -r passes it over and removes it.
TEST(Recursive, TakesNoTemporaryFileOfOursForAPicture)
{
    TempFolder dir;
    writeQuad(dir.file("pics/a.bmp"));
    writeQuad(dir.file("pics/sub/b.bmp"));
    // Whole copies of pictures under our temporary names, as SIGKILL leaves them.
    const std::vector<std::string> debris = {dir.file("pics/.a.bmp.Ab12Cd.tonsa-part"),
                                             dir.file("pics/sub/.b.bmp.xY34zW.tonsa-part")};
    for (const std::string& d : debris)
        writeQuad(d);
    const ToolResult r = runTool({"invert", "--yes", "-r", dir.path() + "/pics"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(count(r.out, "処理しました"), 2u) << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(temporaryFiles(dir.path()), std::vector<std::string>{});
}

// An empty file is no picture: refused, left as it is.
TEST(EmptyFile, IsRefusedAndLeftEmpty)
{
    TempFolder dir;
    const std::string empty = dir.file("empty.bmp");
    writeText(empty, "");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"invert", "--yes", empty}, {"invert", "-o", dir.path() + "/out", empty}}) {
        const ToolResult r = runTool(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.out.find("処理できませんでした:\tempty.bmp"), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(empty + ": 空のファイルです"), std::string::npos) << r.err;
        EXPECT_EQ(fs::file_size(empty), 0u);
        EXPECT_FALSE(fs::exists(dir.path() + "/out/empty.bmp"));
    }
}

std::vector<std::uint8_t> le32(std::uint32_t v)
{
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 24)};
}

// A BMP file: 40-byte header, `gap` bytes before the pixels, `tail` after them.
std::vector<std::uint8_t> bmpFile(int width, int height, int bits, std::uint32_t compression,
                                  const std::vector<std::uint8_t>& pixels, std::size_t gap, std::size_t tail)
{
    const std::uint32_t offset = static_cast<std::uint32_t>(54 + gap);
    std::vector<std::uint8_t> f = {'B', 'M'};
    const auto put = [&](const std::vector<std::uint8_t>& b) { f.insert(f.end(), b.begin(), b.end()); };
    put(le32(static_cast<std::uint32_t>(offset + pixels.size() + tail)));
    put(le32(0));
    put(le32(offset));
    put(le32(40));
    put(le32(static_cast<std::uint32_t>(width)));
    put(le32(static_cast<std::uint32_t>(height)));
    put({1, 0, static_cast<std::uint8_t>(bits), 0});
    put(le32(compression));
    put(le32(static_cast<std::uint32_t>(pixels.size())));
    put(le32(2835)); // 72 dpi, which a rewrite must keep
    put(le32(2835));
    put(le32(0));
    put(le32(0));
    if (bits == 8)
        for (int i = 0; i < 256; ++i) // a grey palette inside the gap
            put({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), 0});
    while (f.size() < offset)
        f.push_back(static_cast<std::uint8_t>(f.size() * 7));
    put(pixels);
    for (std::size_t i = 0; i < tail; ++i)
        f.push_back(static_cast<std::uint8_t>(i * 13));
    return f;
}

// Bytes outside the pixels are kept whatever their size: only the pixels change.
TEST(BytesAroundThePixels, AreKeptWhateverTheirSize)
{
    constexpr std::size_t kLarge = (16u << 20) + 4096; // above what is held in memory
    const std::vector<std::uint8_t> pixels = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0, 0};
    const struct {
        const char* name;
        std::size_t gap;
        std::size_t tail;
    } cases[] = {{"gap", kLarge, 0}, {"tail", 0, kLarge}, {"both", kLarge, kLarge}};
    for (const auto& c : cases) {
        TempFolder dir;
        const std::string path = dir.file("big.bmp");
        const std::vector<std::uint8_t> before = bmpFile(2, 1, 24, 0, pixels, c.gap, c.tail);
        writeFile(path, before);
        const ToolResult r = runTool({"invert", "--yes", path});
        EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        std::vector<std::uint8_t> expected = before;
        for (std::size_t i = 0; i < 6; ++i)
            expected[54 + c.gap + i] = static_cast<std::uint8_t>(255 - pixels[i]);
        const std::vector<std::uint8_t> after = readFile(path);
        EXPECT_EQ(after.size(), expected.size()) << c.name;
        EXPECT_TRUE(after == expected) << c.name << ": only the pixels change";
    }
}

// --files-from: a folder is an error; a list that is no list ends at once.
TEST(FilesFrom, AListThatIsNoListIsAnErrorAtOnce)
{
    TempFolder dir;
    writeQuad(dir.file("a.bmp"));
    const std::vector<std::vector<std::string>> cases = {
        {"invert", "--yes", "--files-from", dir.path()},
        {"invert", "--yes", "--files-from", "/dev/zero"},
        {"invert", "--yes", "-0", "--files-from", "/dev/zero"},
    };
    for (const auto& args : cases) {
        const ToolResult r = runTool(args);
        EXPECT_EQ(r.exitCode, 2) << args[args.size() - 1] << ": " << r.err;
        EXPECT_NE(r.err.find("cannot read the list"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(FilesFrom, ANameEndingInCarriageReturnGetsAHint)
{
    TempFolder dir;
    writeQuad(dir.file("a.bmp"));
    writeText(dir.file("list.txt"), "a.bmp\r\n");
    const ToolResult r = runTool({"invert", "--yes", "--files-from", dir.file("list.txt")}, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("a.bmp\\r"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("CR"), std::string::npos) << r.err;
}

// Messages name the cause, in the user's language.
TEST(Messages, NameTheCause)
{
    TempFolder dir;
    // A PNG whose header promises 30000 x 30000 pixels of 16-bit RGBA.
    std::vector<std::uint8_t> ihdr = {0, 0, 0x75, 0x30, 0, 0, 0x75, 0x30, 16, 6, 0, 0, 0};
    const std::vector<std::uint8_t> data = {0x78, 0x01, 0x01, 0, 0, 0xff, 0xff};
    std::vector<std::uint8_t> png(png::kSignature.begin(), png::kSignature.end());
    for (const std::vector<std::uint8_t>& chunk :
         {png::makeChunk("IHDR", ihdr), png::makeChunk("IDAT", data), png::makeChunk("IEND", {})})
        png.insert(png.end(), chunk.begin(), chunk.end());
    writeFile(dir.file("huge.png"), png);
    // 32768 x 32768 RLE8 pixels promised by a stream of 4 bytes.
    writeFile(dir.file("rle.bmp"), bmpFile(32768, 32768, 8, 1, {0, 0, 0, 1}, 1024, 0));

    const ToolResult r = runTool({"invert", "--yes", dir.file("huge.png"), dir.file("rle.bmp")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(dir.file("huge.png") + ": メモリが不足しています: 画像のピクセルに 7200030000 バイト必要です。"
                                                "上限は 1073741824 バイトです (--pixel-memory)"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(dir.file("rle.bmp") + ": RLE データ (4 バイト) では 32768 x 32768 ピクセルの画像を満たせません"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("the picture"), std::string::npos) << "no English in a Japanese run: " << r.err;

    // info reads the headers alone: no budget is asked for.
    const ToolResult info = runTool({"info", "--pixel-memory", "1", dir.file("huge.png"), dir.file("rle.bmp")});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("huge.png\t30000x30000\tPNG"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("rle.bmp\t32768x32768\t8bit"), std::string::npos) << info.out;
}

// A log that cannot be written is a failed run.
TEST(Messages, ALostLogFailsTheRun)
{
    TempFolder dir;
    const std::string a = dir.file("a.bmp");
    writeQuad(a);
    const std::string tool = toolPath();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int full = ::open("/dev/full", O_WRONLY);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(full, 1);
        ::dup2(null, 2);
        ::execl(tool.c_str(), tool.c_str(), "info", a.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

} // namespace
