// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Putting a group of results in place at once. Each result is a temporary file
// beside its target; the group is made durable with one sync per file system
// (not one fsync per file, which is what made a durable batch slow), then each
// file is renamed over its target, then each folder is synced once. Whenever
// the machine stops, every target holds its old or its new content.

#include "tools/tonsa/FileJob.h"

#include <span>
#include <vector>

namespace tonsa {

// Commits the staged results of the group, in order. A result that cannot be
// made durable or renamed becomes a failure with a message naming its file;
// its target is untouched and its temporary file removed. Outcomes without a
// staged result pass through unchanged.
//
// Returns descriptors still open on the replaced files: a replaced file's
// blocks are freed when its last reference goes, which took 2 to 7 ms per file
// inside rename here. Holding it open moves that cost to the close, which the
// caller makes off the path of the log and the next group.
std::vector<int> commitGroup(std::span<FileOutcome* const> group);

} // namespace tonsa
