// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "tools/tonsa/Console.h"
#include "tools/tonsa/Options.h"

namespace tonsa {

// One line per file on stdout: path TAB WIDTHxHEIGHT TAB pixel format label.
// Exit code 0, or 1 when any file could not be read as a bitmap.
int runInfo(const Options& options, Console& console);

} // namespace tonsa
