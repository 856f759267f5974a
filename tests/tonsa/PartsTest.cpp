// SPDX-License-Identifier: GPL-2.0-or-later
// The tool's own pieces: colour arguments, answers, counting, run checks.
#include "Fixtures.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

#include "tools/tonsa/CommitPipeline.h"
#include "tools/tonsa/GroupCommit.h"
#include "tools/tonsa/InputList.h"
#include "tools/tonsa/LogEscape.h"
#include "tools/tonsa/Options.h"
#include "tools/tonsa/Prompt.h"
#include "tools/tonsa/RunPlan.h"

#include "engine/graphics/Draw.h"
#include "engine/text/Translate.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace {

using namespace tonsa;
using batch::BatchAnswer;

// parseWebColor reads six hex digits in web order (red, green, blue), with an optional leading
// '#', and returns them with red in the low byte. For example, "#123456" gives red 0x12 in the low
// byte, green 0x34 in the middle and blue 0x56 on top, so 0x563412.
TEST(WebColor, RedFirstBecomesRedInTheLowByte)
{
    // A nullopt value means the text is refused: three-digit short forms, seven digits, non-hex
    // letters, empty text, a lone '#', a leading space and a "0x" prefix.
    const struct {
        const char* text;
        std::optional<std::uint32_t> value;
    } cases[] = {
        {"FF0000", 0x0000FF},     {"00FF00", 0x00FF00}, {"0000ff", 0xFF0000},  {"#123456", 0x563412},
        {"FFFFFF", 0xFFFFFF},     {"000000", 0x000000}, {"FFF", std::nullopt}, {"1234567", std::nullopt},
        {"GG0000", std::nullopt}, {"", std::nullopt},   {"#", std::nullopt},   {" 12345", std::nullopt},
        {"0x1234", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseWebColor(c.text), c.value) << c.text;
}

// answerOf trims surrounding spaces and ignores case ("NO", " Y "). An empty line counts as Yes,
// and the escape character alone counts as No. The Japanese button words answer as well. Anything
// else, including a doubled letter, gives nullopt so the caller can ask again. The cases run under
// whatever language is current when the test starts.
TEST(Answers, TypedWordsMapToTheFourButtons)
{
    const struct {
        const char* typed;
        std::optional<BatchAnswer> answer;
    } cases[] = {
        {"", BatchAnswer::Yes},
        {"y", BatchAnswer::Yes},
        {" Y ", BatchAnswer::Yes},
        {"yes", BatchAnswer::Yes},
        {"はい", BatchAnswer::Yes},
        {"n", BatchAnswer::No},
        {"NO", BatchAnswer::No},
        {"\x1b", BatchAnswer::No},
        {"q", BatchAnswer::Abort},
        {"abort", BatchAnswer::Abort},
        {"a", BatchAnswer::YesToAll},
        {"all", BatchAnswer::YesToAll},
        {"すべてはい", BatchAnswer::YesToAll},
        {"x", std::nullopt},
        {"yy", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(answerOf(c.typed), c.answer) << c.typed;
}

// Under English the full English captions answer, including the multi-word "yes to all" in any
// case and with surrounding spaces. The Japanese words keep working, and a prefix such as "yes to"
// is no answer.
TEST(Answers, InEnglishTheButtonsEnglishWordsAnswerAndTheOthersStill)
{
    // Saved so that later tests in the same process see the language they started with.
    const text::Language before = text::currentLanguage();
    text::setLanguage(text::Language::English);
    const struct {
        const char* typed;
        std::optional<BatchAnswer> answer;
    } cases[] = {
        {"", BatchAnswer::Yes},
        {"y", BatchAnswer::Yes},
        {"はい", BatchAnswer::Yes},
        {"No", BatchAnswer::No},
        {"いいえ", BatchAnswer::No},
        {"abort", BatchAnswer::Abort},
        {"中止", BatchAnswer::Abort},
        {"yes to all", BatchAnswer::YesToAll},
        {" Yes To All ", BatchAnswer::YesToAll},
        {"すべてはい", BatchAnswer::YesToAll},
        {"yes to", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(answerOf(c.typed), c.answer) << c.typed;
    // Reached even when an EXPECT above fails, because EXPECT does not leave the test; an ASSERT
    // would skip this restore.
    text::setLanguage(before);
}

TEST(Answers, QuestionRepeatsUntilAnsweredAndEndOfInputCloses)
{
    // "what" is no answer, so the question is asked again and "n" settles it. After that the
    // stream is empty for the second call.
    std::istringstream in("what\nn\n");
    std::ostringstream out;
    EXPECT_EQ(askConfirmation(in, out, "表.bmp"), BatchAnswer::No);
    // The question must start exactly after the warning prefix, counted in bytes of its UTF-8
    // text. After it come a line feed, a carriage return, the file name and a line feed.
    EXPECT_EQ(out.str().find("現在の設定で画像処理し、上書きします.\n\r表.bmp\n"), std::string("警告: ").size());
    // Running out of input gives Closed, which is kept apart from an explicit No.
    EXPECT_EQ(askConfirmation(in, out, "b.bmp"), BatchAnswer::Closed);
}

// With no output folder the run rewrites files in place. planRun refuses that unless its second
// argument is true, yes is set, or it is a dry run, which writes nothing.
TEST(RunPlan, RefusesInPlaceWithoutAnswersOrYes)
{
    Options o;
    o.files = {"a.bmp"};
    EXPECT_FALSE(planRun(o, false).refusal.empty());
    EXPECT_TRUE(planRun(o, true).refusal.empty());
    o.yes = true;
    EXPECT_TRUE(planRun(o, false).refusal.empty());
    o.yes = false;
    o.dryRun = true;
    EXPECT_TRUE(planRun(o, false).refusal.empty());
}

// Each result takes its input's file name inside the output folder, and planRun creates the nested
// folder. A third input whose name is also a.bmp would collide with /x/a.bmp, so the plan is
// refused.
TEST(RunPlan, OutputFolderNamesEachResultAndRefusesCollisions)
{
    testsupport::TempFolder dir;
    Options o;
    o.outputDir = dir.path() + "/made/here";
    o.files = {"/x/a.bmp", "/y/b.bmp"};
    const RunPlan plan = planRun(o, false);
    EXPECT_TRUE(plan.refusal.empty()) << plan.refusal;
    EXPECT_EQ(plan.outputs, (std::vector<std::string>{*o.outputDir + "/a.bmp", *o.outputDir + "/b.bmp"}));
    EXPECT_TRUE(std::filesystem::is_directory(*o.outputDir));
    o.files.push_back("/z/a.bmp");
    EXPECT_FALSE(planRun(o, false).refusal.empty());
}

TEST(RunPlan, NoticesTheSameFileUnderTwoNames)
{
    testsupport::TempFolder dir;
    const std::string a = dir.file("a.bmp");
    tonsatest::writeQuad(a);
    Options o;
    o.yes = true;
    // The "/./" spelling names the same file as a, so the plan must compare files rather than
    // strings.
    o.files = {a, dir.path() + "/./a.bmp"};
    EXPECT_TRUE(planRun(o, false).sameFileTwice);
    o.files = {a};
    EXPECT_FALSE(planRun(o, false).sameFileTwice);

    // One job's result is another job's input, under another name.
    const std::string out = dir.path() + "/out";
    const std::string b = dir.file("in/b.bmp");
    tonsatest::writeQuad(b);
    // The output out/a.bmp planned for input a is made a second name of input b. Writing a's
    // result would then overwrite b.
    std::filesystem::create_hard_link(b, dir.file("out/a.bmp"));
    o.outputDir = out;
    o.files = {a, b};
    EXPECT_TRUE(planRun(o, false).sameFileTwice);
    o.outputDir = dir.path() + "/elsewhere";
    // In a folder where no a.bmp exists, the result and the inputs share no file.
    EXPECT_FALSE(planRun(o, false).sameFileTwice);
}

// escapeForLog writes line feed, carriage return and tab as \n, \r and \t. Other bytes below 0x20,
// and 0x7f, become \x plus two lowercase hex digits. A backslash is doubled so an escaped sequence
// cannot be confused with a literal one.
TEST(LogEscape, ControlCharactersAndBackslashesBecomeEscapesAndTheRestStays)
{
    const struct {
        std::string raw;
        std::string shown;
    } cases[] = {
        {"plain.bmp", "plain.bmp"},
        {"表.bmp", "表.bmp"},
        {"a\nb", "a\\nb"},
        {"line\nfeed", "line\\nfeed"},
        {std::string("nul\0here", 8), "nul\\x00here"},
        {"cr\rtab\t", "cr\\rtab\\t"},
        {"\x01\x1f\x7f", "\\x01\\x1f\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"\xe8\xa1\xa8", "\xe8\xa1\xa8"}, // UTF-8 bytes are no control characters
    };
    for (const auto& c : cases)
        EXPECT_EQ(escapeForLog(c.raw), c.shown) << c.shown;
}

// splitList splits at line feeds, or at NULs when the flag is set, and drops empty entries. A
// final entry without a separator is kept, and empty input gives no names and no problem. A
// carriage return stays part of the name, and in NUL mode a line feed does too.
TEST(InputList, ListsSplitAtLineFeedsOrNulsAndDropEmptyEntries)
{
    const struct {
        std::string text;
        bool nul;
        std::vector<std::string> names;
    } cases[] = {
        {"a.bmp\nb.bmp\n", false, {"a.bmp", "b.bmp"}},
        {"a.bmp\n\nb.bmp", false, {"a.bmp", "b.bmp"}},
        {"with space.bmp\r\n", false, {"with space.bmp\r"}},
        {std::string("a\nb\0c\0\0", 8), true, {"a\nb", "c"}},
        {"", false, {}},
        {"no end", true, {"no end"}},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        const ListNames list = splitList(in, c.nul);
        EXPECT_EQ(list.names, c.names) << c.text;
        EXPECT_EQ(list.problem, "") << c.text;
    }
}

// A list that is no list of names (a device, a picture given by mistake)
// stops the reading at once instead of filling memory or running forever.
TEST(InputList, AListThatIsNoListStopsWithinPathMax)
{
    // A stream that never ends: each underflow hands out another 4096 zero bytes, and served adds
    // up how many were given.
    struct EndlessZeros : std::streambuf {
        std::array<char, 4096> zeros{};
        std::size_t served = 0;
        int_type underflow() override
        {
            served += zeros.size();
            setg(zeros.data(), zeros.data(), zeros.data() + zeros.size());
            // The first byte of the new buffer, a zero, as int_type.
            return 0;
        }
    };
    // Without line feeds, zeros make one name that only grows. As separators they make only empty
    // entries, which are dropped. Either way splitList must report a problem instead of reading
    // forever.
    for (const bool nul : {false, true}) {
        EndlessZeros zeros;
        std::istream in(&zeros);
        const ListNames list = splitList(in, nul);
        EXPECT_NE(list.problem, "") << nul;
        // Reading may go past the limit, but only by up to two PATH_MAX plus 64 KiB of buffered
        // input.
        EXPECT_LE(zeros.served, std::size_t(2 * PATH_MAX) + 65536) << nul;
    }
    // A name of PATH_MAX bytes is refused with a message naming PATH_MAX. The next case shows the
    // longest name accepted is PATH_MAX - 1 bytes.
    std::istringstream longName(std::string(PATH_MAX, 'a') + "\n");
    EXPECT_NE(splitList(longName, false).problem.find("PATH_MAX"), std::string::npos);
    std::istringstream longest(std::string(PATH_MAX - 1, 'a') + "\n");
    EXPECT_EQ(splitList(longest, false).names.size(), 1u);
}

// looksLikePicture goes by the first two bytes ("BM") and ignores the extension. One byte, no
// bytes and a missing file all give false rather than an error.
TEST(InputList, PicturesAreKnownByTheirFirstBytes)
{
    testsupport::TempFolder dir;
    const struct {
        const char* name;
        std::string content;
        bool picture;
    } cases[] = {
        {"bitmap.txt", "BM rest does not matter here", true},
        {"text.bmp", "hello", false},
        {"one-byte.bmp", "B", false},
        {"empty.bmp", "", false},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file(c.name);
        testsupport::writeText(path, c.content);
        EXPECT_EQ(looksLikePicture(path), c.picture) << c.name;
    }
    EXPECT_FALSE(looksLikePicture(dir.path() + "/missing.bmp"));
}

// Builds the outcome a worker leaves behind: the content written to a TempFile beside target, its
// size, the temp moved into staged, and a plain log line naming target.
FileOutcome stagedOutcome(const std::string& target, const std::string& content)
{
    FileOutcome outcome;
    graphics::TempFile temp(target);
    // A byte view of the string's own storage. The write takes a list of such pieces, here just
    // one.
    const std::span<const std::uint8_t> piece(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
    temp.write(std::span<const std::span<const std::uint8_t>>(&piece, 1));
    outcome.stagedBytes = content.size();
    outcome.staged = std::move(temp);
    outcome.line = batch::LogLine{batch::LineStyle::Plain, target};
    return outcome;
}

// Counts leftover ".tonsa-part" files in a folder. Each match adds the bool, 1, to the count.
std::size_t temporaryFilesIn(const std::string& folder)
{
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        count += entry.path().filename().string().ends_with(".tonsa-part");
    return count;
}

// commitGroup renames each staged file over its target. An outcome that already failed passes
// through unchanged. A rename that fails marks only its own outcome failed, clears its log line
// and names its target in the message.
TEST(GroupCommit, EachFileIsPutInPlaceAndOneThatCannotBeFailsAloneLeavingItsTarget)
{
    testsupport::TempFolder dir;
    const std::string a = dir.file("one/a.bmp");
    const std::string b = dir.file("one/b.bmp");
    const std::string c = dir.file("two/c.bmp");
    for (const auto& p : {a, b, c})
        testsupport::writeText(p, "old");
    FileOutcome skipped; // a file that failed before: passes through
    skipped.failed = true;
    skipped.message = "earlier failure";
    std::vector<FileOutcome> outcomes;
    outcomes.push_back(stagedOutcome(a, "new a"));
    outcomes.push_back(std::move(skipped));
    outcomes.push_back(stagedOutcome(b, "new b"));
    outcomes.push_back(stagedOutcome(c, "new c"));
    // b's rename cannot happen: its name is now a folder with something in it.
    std::filesystem::remove(b);
    testsupport::writeText(dir.file("one/b.bmp/inside"), "x");

    std::vector<FileOutcome*> group;
    for (FileOutcome& o : outcomes)
        group.push_back(&o);
    // commitGroup returns file descriptors that the caller must close; closing them here keeps
    // them from leaking.
    for (const int held : commitGroup(group))
        ::close(held);

    const auto text = [](const std::string& path) {
        const auto bytes = testsupport::readFile(path);
        return std::string(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(text(a), "new a");
    EXPECT_EQ(text(c), "new c");
    EXPECT_TRUE(std::filesystem::is_directory(b));
    EXPECT_FALSE(outcomes[0].failed);
    EXPECT_TRUE(outcomes[0].line.has_value());
    EXPECT_EQ(outcomes[1].message, "earlier failure");
    EXPECT_TRUE(outcomes[2].failed);
    EXPECT_FALSE(outcomes[2].line.has_value()) << "no done line for a file that is not in place";
    ASSERT_TRUE(outcomes[2].message.has_value());
    EXPECT_NE(outcomes[2].message->find(b), std::string::npos) << *outcomes[2].message;
    // Even the failed b no longer holds its staged file, and the counts below show its temporary
    // file was removed.
    for (const FileOutcome& o : outcomes)
        EXPECT_FALSE(o.staged.has_value());
    EXPECT_EQ(temporaryFilesIn(dir.path() + "/one"), 0u);
    EXPECT_EQ(temporaryFilesIn(dir.path() + "/two"), 0u);
}

// Jobs finish out of order, and only some are given. Yet take(i) must return job i's own outcome,
// with its file already renamed into place.
TEST(CommitPipeline, OutcomesComeBackInPlaceForEveryJobGivenWhateverOrderTheyFinishIn)
{
    testsupport::TempFolder dir;
    constexpr std::size_t kJobs = 23;
    std::vector<std::string> targets;
    for (std::size_t i = 0; i < kJobs; ++i)
        targets.push_back(dir.file("f" + std::to_string(i)));
    const auto work = [&](std::size_t i) {
        // Later jobs finish first now and then; every third has nothing to commit.
        std::this_thread::sleep_for(std::chrono::milliseconds((kJobs - i) % 4));
        // Jobs 0, 3, 6 and so on come back failed with their index as the message and nothing
        // staged.
        if (i % 3 == 0) {
            FileOutcome failed;
            failed.failed = true;
            failed.message = std::to_string(i);
            return failed;
        }
        return stagedOutcome(targets[i], std::to_string(i));
    };
    // The first value in the braces, files per group, is tried at 1, 4 and 64; the second stays at
    // 1u << 20.
    for (const std::size_t groupFiles : {std::size_t{1}, std::size_t{4}, std::size_t{64}}) {
        SCOPED_TRACE(groupFiles);
        CommitPipeline pipeline(3, kJobs, work, {groupFiles, 1u << 20});
        // Only even jobs are submitted, so the pipeline must not wait for the odd ones it never
        // gets.
        for (std::size_t i = 0; i < kJobs; i += 2) // jobs skipped by an answer are never given
            pipeline.submit(i);
        for (std::size_t i = 0; i < kJobs; i += 2) {
            const FileOutcome outcome = pipeline.take(i, [] {});
            // Of the even jobs, 0, 6, 12 and 18 are the failed ones.
            if (i % 3 == 0) {
                EXPECT_EQ(outcome.message, std::to_string(i));
                continue;
            }
            EXPECT_FALSE(outcome.failed) << i;
            const auto bytes = testsupport::readFile(targets[i]);
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::to_string(i)) << "in place when taken";
        }
        // Removing the targets makes each round prove its own writes, not the previous round's.
        for (const std::string& target : targets)
            std::filesystem::remove(target);
    }
    EXPECT_EQ(temporaryFilesIn(dir.path()), 0u);
}

} // namespace
