// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The English translations compiled in from translations/tonsa_en.ts.

#include <span>
#include <string_view>

namespace text {

struct Translation {
    std::string_view context;
    std::string_view source; // the Japanese text
    std::string_view english;
};

// Finished translations only, sorted by context, then source, byte by byte.
std::span<const Translation> englishTranslations();

} // namespace text
