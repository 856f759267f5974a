// SPDX-License-Identifier: GPL-2.0-or-later
// The lookup itself: what is not translated stays Japanese, and a path put
// into a message is taken as it is.
#include "engine/text/Translate.h"
#include "engine/text/TranslationTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

namespace {

using text::Language;

// Each test starts in English and ends with the language the process had before it.
class Lookup : public testing::Test {
  protected:
    void SetUp() override { text::setLanguage(Language::English); }
    void TearDown() override { text::setLanguage(before_); }

  private:
    // Read at fixture construction, before SetUp switches to English.
    Language before_ = text::currentLanguage();
};

TEST_F(Lookup, UnknownTextsAndContextsStayAsTheyAre)
{
    // A match needs the exact context and the whole source text. A prefix, a longer text or
    // another context all give the source back unchanged, and so does the empty case.
    const struct {
        const char* context;
        const char* source;
        const char* expected;
    } cases[] = {
        {"batch::BatchLog", "フォルダ:", "Folder:"},
        {"batch::BatchLog", "訳のない文", "訳のない文"}, // no such text
        {"no::SuchContext", "フォルダ:", "フォルダ:"},   // the text, but in another context
        {"batch::BatchLog", "フォルダ", "フォルダ"},     // a prefix of a known text
        {"batch::BatchLog", "フォルダ::", "フォルダ::"}, // a known text with more after it
        {"", "", ""},
    };
    // Streaming the context and source shows which case failed.
    for (const auto& c : cases)
        EXPECT_EQ(text::translate(c.context, c.source), c.expected) << c.context << " " << c.source;
}

TEST_F(Lookup, JapaneseProcessesGetTheSourceItself)
{
    text::setLanguage(Language::Japanese);
    const char* source = "フォルダ:";
    // Pointers are compared, not texts: in Japanese, the result points at the source's own
    // characters.
    EXPECT_EQ(text::translate("batch::BatchLog", source).data(), source);
}

TEST(TranslationTable, IsSortedForTheLookupAndHoldsEachTextOnce)
{
    const auto table = text::englishTranslations();
    // An empty table would pass the order check trivially, so emptiness stops the test first.
    ASSERT_FALSE(table.empty());
    // adjacent_find with >= finds the first pair that does not strictly increase by (context,
    // source); finding none means the table is sorted and no pair appears twice.
    EXPECT_TRUE(std::adjacent_find(table.begin(), table.end(), [](const auto& a, const auto& b) {
                    return std::tie(a.context, a.source) >= std::tie(b.context, b.source);
                }) == table.end());
}

TEST(WithArguments, FillsEachMarkerAndTakesTheArgumentsAsTheyAre)
{
    // In these cases, %n takes the nth argument, and a marker used twice is filled both times.
    // Argument text is not scanned again, so "/x/%1%2.bmp" stays as it is. A marker with no
    // argument, such as %3 with two arguments, stays, and so does a lone or trailing %. An empty
    // argument leaves nothing where its marker was.
    const struct {
        const char* pattern;
        std::initializer_list<std::string_view> arguments;
        const char* expected;
    } cases[] = {
        {"ファイル %1 は開けません", {"/a/b.bmp"}, "ファイル /a/b.bmp は開けません"},
        {"Cannot open file %1", {"/x/%1%2.bmp"}, "Cannot open file /x/%1%2.bmp"},
        {"%1処理しました:", {""}, "処理しました:"},
        {"%1 and %1", {"a"}, "a and a"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"%1 of %3", {"a", "b"}, "a of %3"},
        {"no marker", {"a"}, "no marker"},
        {"%", {"a"}, "%"},
        {"100%", {"a"}, "100%"},
    };
    // The pattern in the message identifies the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(text::withArguments(c.pattern, c.arguments), c.expected) << c.pattern;
}

} // namespace
