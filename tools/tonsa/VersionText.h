// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

namespace tonsa {

// What --version prints: the tool's version on the first line, then one line
// per library it was built with (compiled-in) or runs with (shared). No
// line feed after the last line.
std::string versionText();

} // namespace tonsa
