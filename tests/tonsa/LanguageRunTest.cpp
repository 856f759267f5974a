// SPDX-License-Identifier: GPL-2.0-or-later
// The built tool in the user's language: Japanese log texts unless the locale
// asks for English, and then no Japanese character anywhere it prints.
#include "Fixtures.h"
#include "ToolRunner.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"
#include "tests/text/JapaneseText.h"

#include "engine/graphics/BmpCodec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace testsupport;
using namespace tonsatest;

// The tool's texts in one language.
struct Texts {
    // First line of every run log.
    std::string heading;
    // Begins each folder's line, followed by a tab and the folder path ending in a slash.
    std::string folder;
    // Begins the line for each inverted file, followed by a tab and the file name.
    std::string doneInvert;
    std::string failed;
    // The reason given after a failed file, and info's description of an unreadable file.
    std::string unsupported;
    std::string label24;
    std::string warning;
    std::string question;
    std::string choices;
    std::string cannotOpen;   // "%1" stands for the path
    std::string cannotCreate; // likewise
    std::string noMemory;
    std::string typedNoThenAll; // the buttons' words
    std::string readOnly;
    std::string budget; // the picture's size named
};

// Japanese is the default: every row whose locale doesn't ask for English expects these texts.
const Texts kJapanese{"Tonsa for XP 連続処理の結果",
                      "フォルダ:",
                      "色反転モード処理しました:",
                      "処理できませんでした:",
                      "未サポートフォーマット",
                      "24bit : TrueColorビットマップ",
                      "警告",
                      "現在の設定で画像処理し、上書きします.",
                      "[y] はい  [n] いいえ  [q] 中止  [a] すべてはい (Enter: はい) ? ",
                      "ファイル %1 は開けません",
                      "ファイル %1 を作成できません",
                      "メモリが不足しています",
                      "いいえ\nすべてはい\n",
                      "読み取り専用です",
                      "画像のピクセルに 3145728 バイト必要です"};

// None of these may contain a Japanese character, since TearDown checks all English output for
// one. The budget is 1024 x 1024 x 3 = 3145728 bytes, for the picture in PixelMemoryRefusal.
const Texts kEnglish{"Tonsa for XP batch results",
                     "Folder:",
                     "Processed (Invert Colors):",
                     "Could not process:",
                     "Unsupported format",
                     "24bit : TrueColor bitmap",
                     "Warning",
                     "The picture will be processed with the current settings and overwritten.",
                     "[y] yes  [n] no  [q] abort  [a] yes to all (Enter: yes) ? ",
                     "Cannot open file %1",
                     "Cannot create file %1",
                     "Not enough memory",
                     "no\nyes to all\n",
                     "read-only",
                     "the picture needs 3145728 bytes"};

// Replaces the first "%1" with the path. The pattern must contain "%1", or find returns npos and
// replace throws std::out_of_range.
std::string filled(const std::string& pattern, const std::string& path)
{
    std::string text = pattern;
    return text.replace(text.find("%1"), 2, path);
}

struct LocaleCase {
    const char* name;
    Environment environment; // on top of all four variables unset
    const Texts* texts;
};

// The rows cover precedence: LC_ALL over LC_MESSAGES over LANG, and a LANGUAGE list starting with
// en. C, POSIX and C.UTF-8 keep Japanese, and C.UTF-8 also ignores LANGUAGE.
const LocaleCase kLocales[] = {
    {"nothing_set", {}, &kJapanese},
    {"c", {{"LANG", "C"}}, &kJapanese},
    {"posix", {{"LC_ALL", "POSIX"}}, &kJapanese},
    {"c_utf8_ignores_language_list", {{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "en"}}, &kJapanese},
    {"japanese", {{"LANG", "ja_JP.UTF-8"}}, &kJapanese},
    {"english_lang", {{"LANG", "en_US.UTF-8"}}, &kEnglish},
    {"english_lc_all_over_japanese_lang", {{"LC_ALL", "en_GB.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, &kEnglish},
    {"english_lc_messages", {{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, &kEnglish},
    {"english_first_in_language_list", {{"LANGUAGE", "en:ja"}, {"LANG", "ja_JP.UTF-8"}}, &kEnglish},
};

// Lets googletest print a row by its name rather than as raw bytes.
void PrintTo(const LocaleCase& row, std::ostream* out)
{
    *out << row.name;
}

class InTheLocale : public testing::TestWithParam<LocaleCase> {
  protected:
    // The environment without any of the four variables, then the row's.
    Environment environment() const
    {
        Environment environment{{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", ""}};
        // A row's value replaces the empty entry, so each row names only the variables it sets.
        for (const auto& [name, value] : GetParam().environment)
            environment[name] = value;
        return environment;
    }

    ToolResult run(const std::vector<std::string>& args)
    {
        // Collects both streams of every run so TearDown can check them all at once.
        ToolResult result = runToolIn(environment(), args);
        printed += result.out + result.err;
        return result;
    }

    void TearDown() override
    {
        // Only English rows are checked, since Japanese rows are expected to print Japanese.
        if (GetParam().texts == &kEnglish) {
            EXPECT_EQ(texttest::firstJapaneseLine(printed), std::nullopt) << "in what the tool printed:\n" << printed;
        }
    }

    const Texts& texts() const { return *GetParam().texts; }
    std::string printed; // everything the tool wrote in this test
};

// The name lambda gives test names such as Locales/InTheLocale.DryRunAndInfo/english_lang.
INSTANTIATE_TEST_SUITE_P(Locales, InTheLocale, testing::ValuesIn(kLocales),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_P(InTheLocale, RunLogCoversDoneFailedFoldersAndFileErrors)
{
    TempFolder dir;
    const std::string good = dir.file("one/a.bmp");
    const std::string bad = dir.file("two/bad.bmp");
    const std::string locked = dir.file("two/locked.bmp");
    // Never created, so opening it fails.
    const std::string missing = dir.path() + "/two/missing.bmp";
    writeQuad(good);
    writeText(bad, "x");
    writeQuad(locked);
    // With only owner read permission, writing the result fails and the error names the file as
    // read-only.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read);

    const ToolResult r = run({"invert", "--yes", good, bad, locked, missing});
    EXPECT_EQ(r.exitCode, 1);
    const Texts& t = texts();
    // A folder line appears whenever the folder changes. The locked and missing files add nothing
    // to standard output here; their errors go to standard error.
    EXPECT_EQ(r.out, t.heading + "\n" + t.folder + "\t" + dir.path() + "/one/\n" + t.doneInvert + "\ta.bmp\n" +
                         t.folder + "\t" + dir.path() + "/two/\n" + t.failed + "\tbad.bmp\t" + t.unsupported + "\n");
    EXPECT_NE(r.err.find(filled(t.cannotCreate, locked) + ": " + t.readOnly), std::string::npos) << r.err;
    // The system's reason stays "No such file or directory" in both languages.
    EXPECT_NE(r.err.find(filled(t.cannotOpen, missing) + ": No such file or directory"), std::string::npos) << r.err;
}

TEST_P(InTheLocale, DryRunAndInfo)
{
    TempFolder dir;
    const std::string good = dir.file("a.bmp");
    const std::string bad = dir.file("bad.bmp");
    writeQuad(good);
    writeText(bad, "x");
    const Texts& t = texts();

    // Greying leaves white and black as they are and changes red and (1, 0, 0), so 2 pixels would
    // change.
    const ToolResult dry = run({"gray", "--dry-run", good});
    EXPECT_EQ(dry.exitCode, 0) << dry.err;
    EXPECT_EQ(dry.out, t.heading + "\n" + t.folder + "\t" + dir.path() + "/\ndry run:\ta.bmp\t2 pixels would change\n");

    const ToolResult info = run({"info", good, bad});
    EXPECT_EQ(info.exitCode, 1);
    // The unreadable file shows "-" where the size would be.
    EXPECT_EQ(info.out, good + "\t2x2\t" + t.label24 + "\n" + bad + "\t-\t" + t.unsupported + "\n");
}

TEST_P(InTheLocale, PixelMemoryRefusal)
{
    TempFolder dir;
    const std::string large = dir.file("large.bmp");
    // 1024 x 1024 pixels at 3 bytes each need 3145728 bytes, far above the 1-byte budget below.
    graphics::saveBmpFile(graphics::Bitmap(1024, 1024, graphics::PixelFormat::Bit24), large);
    const ToolResult r = run({"invert", "--yes", "--pixel-memory", "1", large});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(large + ": " + texts().noMemory + ": " + texts().budget), std::string::npos) << r.err;
}

TEST_P(InTheLocale, QuestionAndItsAnswersInTheLanguage)
{
    TempFolder dir;
    const std::string first = dir.file("a.bmp");
    const std::string second = dir.file("b.bmp");
    writeQuad(first);
    writeQuad(second);
    const Texts& t = texts();
    // The typed words answer "no" for a.bmp and then "yes to all" at b.bmp's question.
    const ToolResult r = runToolOnTerminal({"invert", first, second}, t.typedNoThenAll, environment());
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // The terminal shows "\n\r" as a line break; the test's reader drops the "\r".
    for (const char* name : {"a.bmp", "b.bmp"}) {
        const std::string question = t.warning + ": " + t.question + "\n" + name + "\n" + t.choices;
        EXPECT_NE(r.out.find(question), std::string::npos) << r.out;
    }
    EXPECT_NE(r.out.find(t.doneInvert + "\tb.bmp\n"), std::string::npos) << r.out;
    EXPECT_EQ(pixelsOf(first), kQuad) << "answered no";
    EXPECT_NE(pixelsOf(second), kQuad) << "answered yes to all";
    // This run used runToolOnTerminal rather than run, so its output is added here for TearDown to
    // check.
    printed += r.out; // with the typed answers' echo, which is in the language too
}

} // namespace
