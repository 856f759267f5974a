// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/text/Translate.h"

#include "engine/text/TranslationTable.h"

#include <algorithm>
#include <atomic>
#include <tuple>

namespace text {

namespace {

// A value that no Language converts to, marking "not yet chosen".
constexpr int kUnchosen = -1;

// Read by the worker threads that build log lines; an atomic keeps a late
// setLanguage from racing with them.
std::atomic<int> chosenLanguage{kUnchosen};

} // namespace

Language currentLanguage()
{
    int chosen = chosenLanguage.load(std::memory_order_acquire);
    // When the exchange fails, `chosen` is reloaded with the value the other thread stored, so
    // every caller returns the first stored language.
    if (chosen == kUnchosen) {
        int fromEnvironment = static_cast<int>(languageFromEnvironment());
        // Whoever chooses first wins; every thread then sees the same language.
        if (chosenLanguage.compare_exchange_strong(chosen, fromEnvironment, std::memory_order_acq_rel))
            chosen = fromEnvironment;
    }
    return static_cast<Language>(chosen);
}

void setLanguage(Language language)
{
    // This overwrites the value even after currentLanguage has chosen one.
    chosenLanguage.store(static_cast<int>(language), std::memory_order_release);
}

std::string_view translate(std::string_view context, std::string_view japanese)
{
    if (currentLanguage() != Language::English)
        return japanese;
    // lower_bound needs the table sorted by (context, source). Tuple comparison is lexicographic,
    // and string_view compares byte by byte, matching the table's order.
    const std::span<const Translation> table = englishTranslations();
    const auto key = [](const Translation& t) { return std::tie(t.context, t.source); };
    const auto found = std::lower_bound(table.begin(), table.end(), std::tie(context, japanese),
                                        [&](const Translation& t, const auto& wanted) { return key(t) < wanted; });
    // lower_bound returns the first entry not less than the key, which may be a different text, so
    // an exact match is checked. Without one the Japanese text is returned.
    if (found == table.end() || found->context != context || found->source != japanese)
        return japanese;
    return found->english;
}

std::string withArguments(std::string_view pattern, std::span<const std::string_view> arguments)
{
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char c = pattern[at];
        // Only '%' followed by 1 to 9 is a marker. "%10" is argument 0 followed by '0'. "%0", a
        // lone '%', or a marker without an argument is copied unchanged. An inserted argument is
        // not scanned again.
        if (c == '%' && at + 1 < pattern.size() && pattern[at + 1] >= '1' && pattern[at + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[at + 1] - '1');
            if (index < arguments.size()) {
                text += arguments[index];
                ++at;
                continue;
            }
        }
        text += c;
    }
    return text;
}

} // namespace text
