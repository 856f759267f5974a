#pragma once
// One file of a run: read once, processed, written once (or, in a dry run,
// compared). Runs on a worker thread; touches nothing shared.

#include "tonsaxp/core/BatchLog.h"
#include "tonsaxp/core/ProcessMode.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tonsa {

struct FileJob {
    std::string input;
    std::string output; // the input itself when processing in place
    tonsaxp::ProcessMode mode = tonsaxp::kModeInvert;
    std::uint32_t color1 = 0;
    std::uint32_t color2 = 0;
    bool dryRun = false;
};

struct FileOutcome {
    std::optional<tonsaxp::LogLine> line; // for the log on stdout
    std::optional<std::string> message;   // for stderr: a file that could not be read or written
    bool failed = false;
};

FileOutcome runFileJob(const FileJob& job);

// The dry run's line for a file.
tonsaxp::LogLine dryRunLine(std::string_view name, std::uint64_t changedPixels);

} // namespace tonsa
