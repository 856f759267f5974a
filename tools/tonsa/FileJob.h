// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// One file of a run: read once, processed, written once into a temporary file
// beside its target (or, in a dry run, compared). Runs on a worker thread;
// touches nothing shared. Making the result durable and putting it in place
// is the group commit's part (GroupCommit.h).

#include "engine/batch/BatchLog.h"
#include "engine/colour/Rule.h"
#include "engine/fileformat/FileFormat.h"
#include "engine/graphics/SafeFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonsa {

struct FileJob {
    std::string input;
    std::string output;  // the input itself when processing in place
    bool inPlace = true; // else output is a new entry in the output folder
    colour::Rule rule;
    bool paletteOnly = false;
    bool dryRun = false;
    fileformat::WriteOptions write; // --fast
};

struct FileOutcome {
    std::optional<batch::LogLine> line; // for the log on stdout
    std::optional<std::string> message; // for stderr: a file that could not be read or written
    std::vector<std::string> warnings;  // for stderr: written, but not all as it was (links, owner, flags)
    bool failed = false;
    bool unchanged = false; // the operation changed nothing; in place, nothing was written
    // The new content, written but neither durable nor in place yet; removed
    // unless committed.
    std::optional<graphics::TempFile> staged;
    std::uint64_t stagedBytes = 0;
};

// The file's format is recognised by its content (engine/formats) and kept.
FileOutcome runFileJob(const FileJob& job);

// The dry run's line for a file.
batch::LogLine dryRunLine(std::string_view name, std::uint64_t changedPixels);

} // namespace tonsa
