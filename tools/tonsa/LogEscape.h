// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Names as the log and messages show them: one line each, whatever they hold.

#include <string>
#include <string_view>

namespace tonsa {

// Control characters (below 0x20, and 0x7F) become \n, \r, \t or \xHH, and a
// backslash becomes \\, so a name with a line feed or tab cannot break a log
// line into two or add a column, and every shown name reads back to one name.
// Everything else, UTF-8 included, stays as it is.
std::string escapeForLog(std::string_view text);

} // namespace tonsa
