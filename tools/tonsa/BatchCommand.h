// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The processing commands: the batch run of TonsaXP for the command line.

#include "tools/tonsa/Console.h"
#include "tools/tonsa/Options.h"

#include <istream>
#include <ostream>

namespace tonsa {

// Exit code: 0 every file handled, 1 any failed, 2 the run could not start.
// Questions go to `questions` and answers come from `answers` (the terminal).
int runBatch(const Options& options, Console& console, std::istream& answers, std::ostream& questions);

} // namespace tonsa
