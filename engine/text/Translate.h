// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Texts users read, in the language the process speaks. The Japanese text is
// the source and the key; the English texts come from translations/tonsa_en.ts,
// compiled in at build time, so that programs without Qt speak English too.
//
// Write the texts where they are used as
//     text::translate("area::Class", "日本語")
// with both as string literals: Qt's lupdate reads such calls as it reads
// QCoreApplication::translate. A text kept in a table is marked where it is
// written with QT_TRANSLATE_NOOP("area::Class", "日本語") and passed to
// translate() with the same context where it is shown.

#include "engine/text/Language.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#ifndef QT_TRANSLATE_NOOP
// Qt's own spelling, which lupdate reads in any file; it leaves the text as it
// is. Spelled exactly as Qt spells it, so that a file which includes a Qt
// header after this one sees the same macro defined twice, which is allowed.
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace text {

// The language of the process: chosen from the environment on first use
// (languageFromEnvironment), unless setLanguage chose it before.
Language currentLanguage();

// Chooses the language of the process; for tests, and for programs that have
// already decided.
void setLanguage(Language language);

// The English text of `japanese` in `context` when the process speaks English
// and the translation has one; otherwise `japanese` itself, byte for byte. The
// result refers to the translations' storage or to `japanese`'s.
std::string_view translate(std::string_view context, std::string_view japanese);

// `pattern` with each marker "%1" to "%9" replaced by that argument, every
// time it occurs (the one placeholder style of every text). The arguments are
// taken as they are, not searched for markers; a marker without an argument
// stays.
std::string withArguments(std::string_view pattern, std::span<const std::string_view> arguments);
inline std::string withArguments(std::string_view pattern, std::initializer_list<std::string_view> arguments)
{
    return withArguments(pattern, std::span<const std::string_view>(arguments.begin(), arguments.size()));
}

} // namespace text
