// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Checks made before a run writes anything: where each result goes, and whether
// the run can go ahead at all.

#include "tools/tonsa/Options.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace tonsa {

struct RunPlan {
    std::vector<std::string> outputs; // per input, in input order
    bool sameFileTwice = false;       // jobs share a file: run them one after the other
    std::string refusal;              // non-empty: the run must not start (exit 2), with this message
};

// Identity of an existing file; links and other spellings of a path agree.
std::optional<std::pair<dev_t, ino_t>> fileIdentity(const std::string& path);

RunPlan planRun(const Options& options, bool answersPossible);

// The output folder, made if missing, with a "/" to put names after; nullopt,
// with refusal set, when it cannot be made or is no folder.
std::optional<std::string> prepareOutputFolder(std::string dir, std::string& refusal);

} // namespace tonsa
