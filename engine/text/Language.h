// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The language the programs speak: Japanese, as they always have, unless the
// user's locale asks for English.

#include <functional>
#include <string>

namespace text {

enum class Language { Japanese, English };

// Reads a variable of the environment; empty when it is unset.
using EnvironmentReader = std::function<std::string(const char* name)>;

// Chooses as gettext does for messages: the locale is LC_ALL, else LC_MESSAGES,
// else LANG (the first that is set and not empty). In the C or POSIX locale, or
// with none set, the programs speak Japanese and LANGUAGE is not read.
// Otherwise the first entry of the colon-separated LANGUAGE list naming English
// or Japanese decides, and without one, the locale's own language does.
// Anything but English is Japanese.
Language languageFrom(const EnvironmentReader& environment);

// languageFrom the process's environment.
Language languageFromEnvironment();

} // namespace text
