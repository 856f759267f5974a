// SPDX-License-Identifier: GPL-2.0-or-later
// The question before each in-place file, answered on a pseudo-terminal.
#include "Fixtures.h"
#include "ToolRunner.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testsupport;
using namespace tonsatest;

// The question sentence; counting it gives how many times the tool asked.
const std::string kQuestion = "現在の設定で画像処理し、上書きします.";

// Counts non-overlapping occurrences, moving past each match by the length of what.
std::size_t occurrences(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// The log lines that reached the terminal, in order (questions and echoes left out).
std::vector<std::string> logLines(const std::string& screen)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < screen.size()) {
        auto end = screen.find('\n', start);
        if (end == std::string::npos)
            end = screen.size();
        std::string line = screen.substr(start, end - start);
        // Typed answers are echoed where the terminal happened to be; a log
        // line may follow the choices on the same screen line.
        if (const auto afterChoices = line.rfind(") ? "); afterChoices != std::string::npos)
            line.erase(0, afterChoices + 4);
        // Only heading, folder, done and failure lines are kept. The break stops a line holding
        // two markers from being added twice.
        for (const char* marker : {"フォルダ:", "処理しました:", "処理できませんでした:", "Tonsa for XP"})
            if (line.find(marker) != std::string::npos) {
                lines.push_back(line);
                break;
            }
        start = end + 1;
    }
    return lines;
}

// One session of typed answers: the files, the keystrokes, how often the question should appear,
// the log expected after the heading, and which files should end up rewritten.
struct AnswerCase {
    const char* name;
    std::vector<std::string> files; // relative to the temp folder
    std::string typed;
    std::size_t questions;
    std::vector<std::string> log; // after the heading; "F:x" a folder line for folder x, else a done line
    std::vector<bool> changed;    // per file
};

// After q, no file is asked about or written, but B's folder line still appears. "\x04" ends the
// input for one reading, skipping file 2, and the next file is still asked about. After "maybe"
// the question sentence is not printed again, so one occurrence is expected.
const AnswerCase kAnswers[] = {
    {"yes_no_yes", {"A/1.bmp", "A/2.bmp", "A/3.bmp"}, "y\nn\ny\n", 3, {"F:A", "1.bmp", "3.bmp"}, {true, false, true}},
    {"yes_then_abort_keeps_folder_lines",
     {"A/1.bmp", "A/2.bmp", "B/3.bmp", "B/4.bmp"},
     "y\nq\n",
     2,
     {"F:A", "1.bmp", "F:B"},
     {true, false, false, false}},
    {"yes_to_all_on_the_first",
     {"A/1.bmp", "A/2.bmp", "A/3.bmp", "A/4.bmp", "A/5.bmp"},
     "a\n",
     1,
     {"F:A", "1.bmp", "2.bmp", "3.bmp", "4.bmp", "5.bmp"},
     {true, true, true, true, true}},
    {"enter_is_yes_and_end_of_input_skips_one_file",
     {"A/1.bmp", "A/2.bmp", "A/3.bmp"},
     "\n\x04y\n",
     3,
     {"F:A", "1.bmp", "3.bmp"},
     {true, false, true}},
    {"unknown_answer_asks_again", {"A/1.bmp"}, "maybe\nyes\n", 1, {"F:A", "1.bmp"}, {true}},
    {"escape_is_no", {"A/1.bmp", "A/2.bmp"}, "\x1b\ny\n", 2, {"F:A", "2.bmp"}, {false, true}},
};

class EveryAnswer : public ::testing::TestWithParam<AnswerCase> {};

INSTANTIATE_TEST_SUITE_P(Answers, EveryAnswer, ::testing::ValuesIn(kAnswers),
                         [](const auto& p) { return p.param.name; });

// Each file gets a quad whose bytes are kept. The typed text is fed to the tool on a
// pseudo-terminal, so it asks instead of refusing.
TEST_P(EveryAnswer, AnswersDecideWhatIsWrittenAndLogged)
{
    const AnswerCase& c = GetParam();
    TempFolder dir;
    std::vector<std::string> args = {"invert"};
    std::vector<std::vector<std::uint8_t>> before;
    for (const std::string& f : c.files) {
        const std::string path = dir.file(f);
        writeQuad(path);
        before.push_back(readFile(path));
        args.push_back(path);
    }
    const ToolResult r = runToolOnTerminal(args, c.typed);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(occurrences(r.out, kQuestion), c.questions) << r.out;
    // Line feed, then the name part on a line of its own.
    EXPECT_NE(r.out.find(kQuestion + "\n" + c.files[0].substr(2)), std::string::npos) << r.out;

    std::vector<std::string> expected = {"Tonsa for XP 連続処理の結果"};
    for (const std::string& item : c.log)
        expected.push_back(item.rfind("F:", 0) == 0 ? "フォルダ:\t" + dir.path() + "/" + item.substr(2) + "/"
                                                    : "色反転モード処理しました:\t" + item);
    EXPECT_EQ(logLines(r.out), expected) << r.out;

    for (std::size_t i = 0; i < c.files.size(); ++i)
        EXPECT_EQ(readFile(dir.path() + "/" + c.files[i]) != before[i], c.changed[i]) << c.files[i];
}

// On a terminal a failure line is wrapped in bold red (ESC[1;31m) and a reset (ESC[0m). --yes
// means no question is asked, so the empty input is never read.
TEST(TonsaTerminal, ErrorLinesAreColouredOnATerminal)
{
    TempFolder dir;
    const std::string text = dir.file("text.bmp");
    writeText(text, "no picture");
    const ToolResult r = runToolOnTerminal({"invert", "--yes", text}, "");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("\x1b[1;31m処理できませんでした:\ttext.bmp\t未サポートフォーマット\x1b[0m"), std::string::npos)
        << r.out;
}

} // namespace
