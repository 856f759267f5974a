// The tool's own pieces: colour arguments, answers, counting, run checks.
#include "Fixtures.h"

#include "tools/tonsa/ChangedPixels.h"
#include "tools/tonsa/InputList.h"
#include "tools/tonsa/LogEscape.h"
#include "tools/tonsa/Options.h"
#include "tools/tonsa/Prompt.h"
#include "tools/tonsa/RunPlan.h"

#include "engine/graphics/Draw.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using namespace tonsa;
using batch::BatchAnswer;

TEST(WebColor, RedFirstBecomesRedInTheLowByte)
{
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

TEST(Answers, QuestionRepeatsUntilAnsweredAndEndOfInputCloses)
{
    std::istringstream in("what\nn\n");
    std::ostringstream out;
    EXPECT_EQ(askConfirmation(in, out, "表.bmp"), BatchAnswer::No);
    EXPECT_EQ(out.str().find("現在の設定で画像処理し、上書きします.\n\r表.bmp\n"), std::string("警告: ").size());
    EXPECT_EQ(askConfirmation(in, out, "b.bmp"), BatchAnswer::Closed);
}

TEST(ChangedPixels, CountsPixelsWhoseColourDiffers)
{
    for (auto format : {graphics::PixelFormat::Bit24, graphics::PixelFormat::Bit8, graphics::PixelFormat::Bit1,
                        graphics::PixelFormat::Bit32}) {
        const graphics::Bitmap before = tonsatest::quadBitmap(format);
        graphics::Bitmap after = before;
        EXPECT_EQ(countChangedPixels(before, after), 0u);
        graphics::setPixel(after, 1, 1, 0xFFFFFF);
        graphics::setPixel(after, 0, 1, 0x000000);
        const std::uint64_t expected =
            (before.pixel(1, 1) != after.pixel(1, 1)) + (before.pixel(0, 1) != after.pixel(0, 1));
        EXPECT_EQ(countChangedPixels(before, after), expected) << int(graphics::ordinal(format));
    }
    // The unused fourth byte of a 32-bit pixel is no colour.
    graphics::Bitmap before(3, 1, graphics::PixelFormat::Bit32);
    graphics::Bitmap after = before;
    after.row(0)[3] = 0x7F;
    EXPECT_EQ(countChangedPixels(before, after), 0u);
}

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

TEST(RunPlan, OutputFolderNamesEachResultAndRefusesCollisions)
{
    tonsatest::TempDir dir;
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
    tonsatest::TempDir dir;
    const std::string a = dir.file("a.bmp");
    tonsatest::writeQuad(a);
    Options o;
    o.yes = true;
    o.files = {a, dir.path() + "/./a.bmp"};
    EXPECT_TRUE(planRun(o, false).sameFileTwice);
    o.files = {a};
    EXPECT_FALSE(planRun(o, false).sameFileTwice);

    // One job's result is another job's input, under another name.
    const std::string out = dir.path() + "/out";
    const std::string b = dir.file("in/b.bmp");
    tonsatest::writeQuad(b);
    std::filesystem::create_hard_link(b, dir.file("out/a.bmp"));
    o.outputDir = out;
    o.files = {a, b};
    EXPECT_TRUE(planRun(o, false).sameFileTwice);
    o.outputDir = dir.path() + "/elsewhere";
    EXPECT_FALSE(planRun(o, false).sameFileTwice);
}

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
        EXPECT_EQ(splitList(in, c.nul), c.names) << c.text;
    }
}

TEST(InputList, PicturesAreKnownByTheirFirstBytes)
{
    tonsatest::TempDir dir;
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
        tonsatest::writeText(path, c.content);
        EXPECT_EQ(looksLikePicture(path), c.picture) << c.name;
    }
    EXPECT_FALSE(looksLikePicture(dir.path() + "/missing.bmp"));
}

} // namespace
