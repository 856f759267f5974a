// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/text/Language.h"

#include <cstdlib>
#include <optional>
#include <string_view>

namespace text {

namespace {

// "en_GB.UTF-8@euro" -> "en"
std::string_view languagePart(std::string_view locale)
{
    // When none of "_.@" occurs, find_first_of gives npos and substr keeps the whole string, so
    // "ja" stays "ja".
    return locale.substr(0, locale.find_first_of("_.@"));
}

std::optional<Language> knownLanguage(std::string_view locale)
{
    const std::string_view language = languagePart(locale);
    if (language == "en")
        return Language::English;
    if (language == "ja")
        return Language::Japanese;
    return std::nullopt;
}

} // namespace

Language languageFrom(const EnvironmentReader& environment)
{
    std::string locale;
    // The first variable that is not empty wins. An empty value counts as unset, so "LC_ALL="
    // falls through to LC_MESSAGES.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = environment(name);
        if (!locale.empty())
            break;
    }
    // "C", "POSIX" and any "C.x" (for example "C.UTF-8") return before LANGUAGE is read.
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C."))
        return Language::Japanese;

    const std::string list = environment("LANGUAGE");
    std::string_view rest = list;
    // The entries are split at each colon. Unknown or empty entries are skipped, so "fr::en_US:ja"
    // gives English. The last entry runs to npos.
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        if (const std::optional<Language> language = knownLanguage(rest.substr(0, colon)))
            return *language;
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    // No LANGUAGE entry was English or Japanese, so the locale's own language part decides.
    // Anything else gives Japanese.
    return knownLanguage(locale).value_or(Language::Japanese);
}

Language languageFromEnvironment()
{
    return languageFrom([](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::string(value) : std::string();
    });
}

} // namespace text
