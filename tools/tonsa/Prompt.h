// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The question asked before a file is overwritten in place, and its answers.

#include "engine/batch/BatchLog.h"

#include <istream>
#include <optional>
#include <ostream>
#include <string_view>

namespace tonsa {

// Asks about one file (its name part) until a valid answer comes:
// Enter or y: Yes; n or Esc: No; q: Abort; a: Yes to all; also yes, no, abort,
// all and the buttons' words ("はい"...) in Japanese and in the process's
// language. End of input is Closed, as closing the box by its title bar was.
batch::BatchAnswer askConfirmation(std::istream& in, std::ostream& out, std::string_view name);

// One typed line as an answer; nothing when it is none of them.
std::optional<batch::BatchAnswer> answerOf(std::string_view typed);

} // namespace tonsa
