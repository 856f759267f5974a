// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/text/Language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using text::Language;

// Each case maps variable names to values; a name not in the map reads as empty.
struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    Language expected;
};

class LanguageChoice : public testing::TestWithParam<Case> {};

TEST_P(LanguageChoice, FollowsTheMessageLocaleAsGettextDoes)
{
    const Case& c = GetParam();
    // languageFrom asks a lookup function for each variable instead of reading the real
    // environment, so the runner's own locale cannot change any case.
    const Language chosen = text::languageFrom([&](const char* name) {
        const auto found = c.environment.find(name);
        // A missing variable and an empty one both come back as an empty string.
        return found == c.environment.end() ? std::string() : found->second;
    });
    EXPECT_EQ(chosen, c.expected);
}

// The cases together show this order: a non-empty LC_ALL first, then LC_MESSAGES, then LANG.
// Nothing set, C, POSIX, C.UTF-8 and any language other than English give Japanese. LANGUAGE is a
// colon-separated list whose first known entry wins, unless the locale is C; a list with no known
// entry falls back to the locale. An empty LC_ALL counts as unset.
INSTANTIATE_TEST_SUITE_P(
    Environments, LanguageChoice,
    testing::Values(
        Case{"nothing_set", {}, Language::Japanese},
        Case{"c_locale", {{"LANG", "C"}}, Language::Japanese},
        Case{"posix_locale", {{"LC_ALL", "POSIX"}}, Language::Japanese},
        Case{"c_utf8_locale", {{"LANG", "C.UTF-8"}}, Language::Japanese},
        Case{"japanese_locale", {{"LANG", "ja_JP.UTF-8"}}, Language::Japanese},
        Case{"english_lang", {{"LANG", "en_US.UTF-8"}}, Language::English},
        Case{"english_bare", {{"LANG", "en"}}, Language::English},
        Case{"english_messages_only", {{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, Language::English},
        Case{"lc_all_overrides_messages", {{"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}},
             Language::Japanese},
        Case{"empty_lc_all_is_unset", {{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}}, Language::English},
        Case{"language_list_asks_english", {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr:en_GB:ja"}},
             Language::English},
        Case{"language_list_asks_japanese_first", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ja:en"}},
             Language::Japanese},
        Case{"language_list_ignored_in_c_locale", {{"LANG", "C"}, {"LANGUAGE", "en"}}, Language::Japanese},
        Case{"language_list_without_a_known_entry", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:de"}},
             Language::English},
        Case{"other_language_is_japanese", {{"LANG", "fr_FR.UTF-8"}}, Language::Japanese}),
    [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

} // namespace
