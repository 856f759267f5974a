// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/tonsa/BatchCommand.h"

#include "engine/batch/PathParts.h"
#include "tools/tonsa/CommitPipeline.h"
#include "tools/tonsa/FileJob.h"
#include "tools/tonsa/LogEscape.h"
#include "tools/tonsa/Prompt.h"
#include "tools/tonsa/RunPlan.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace tonsa {

using batch::BatchAnswer;

namespace {

std::string fullPath(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

} // namespace

int runBatch(const Options& options, Console& console, std::istream& answers, std::ostream& questions)
{
    const RunPlan plan = planRun(options, console.stdinIsTerminal());
    if (!plan.refusal.empty()) {
        console.error(plan.refusal);
        return 2;
    }
    const bool asking = !options.outputDir && !options.dryRun && !options.yes;
    const std::size_t count = options.files.size();

    // Folder lines follow the list alone, whatever the answers. They name full
    // folders, as the log always has, also for paths given relative.
    std::vector<std::optional<batch::LogLine>> folderLines(count);
    std::string lastFolder;
    for (std::size_t i = 0; i < count; ++i) {
        std::string folder = batch::folderPart(fullPath(options.files[i]));
        if (folder != lastFolder) {
            folderLines[i] = batch::folderLine(escapeForLog(folder));
            lastFolder = std::move(folder);
        }
    }

    const unsigned threads =
        plan.sameFileTwice
            ? 1u
            : static_cast<unsigned>(std::min<std::size_t>(options.jobs, std::max<std::size_t>(count, 1)));
    // Files that share a file are committed one by one: a later job must read
    // what the earlier one put in place.
    GroupBounds bounds;
    if (plan.sameFileTwice)
        bounds.files = 1;
    // Jobs run at most this far ahead of the log, so that open temporary files
    // stay bounded; two groups let one be processed while the other is synced.
    const std::size_t window = plan.sameFileTwice ? 1 : 2 * bounds.files;
    CommitPipeline pipeline(
        threads, count,
        [&](std::size_t i) {
            return runFileJob({options.files[i], plan.outputs[i], !options.outputDir, options.rule,
                               options.paletteOnly, options.dryRun, {.fast = options.fast}});
        },
        bounds);

    std::vector<bool> submitted(count, false);
    std::size_t printed = 0;  // entries whose lines are out
    std::size_t finished = 0; // submitted files whose outcome is out
    std::size_t toProcess = 0;
    std::size_t failures = 0;
    std::size_t unchanged = 0; // counted apart from the files processed
    bool failed = false;
    const auto tick = [&] {
        if (!asking)
            console.progress(finished, toProcess);
    };
    const auto printEntry = [&](std::size_t i) {
        if (folderLines[i])
            console.logFolder(*folderLines[i]);
        if (!submitted[i])
            return;
        const FileOutcome outcome = pipeline.take(i, tick);
        ++finished;
        failed = failed || outcome.failed;
        failures += outcome.failed ? 1 : 0;
        unchanged += outcome.unchanged && !outcome.failed ? 1 : 0;
        if (outcome.line)
            console.log(*outcome.line);
        for (const std::string& warning : outcome.warnings)
            console.error(warning);
        if (outcome.message)
            console.error(*outcome.message);
        tick();
    };
    // Writes the lines of every entry before `end`, waiting for their outcomes.
    const auto printUpTo = [&](std::size_t end) {
        for (; printed < end; ++printed)
            printEntry(printed);
    };
    // Writes the lines whose files are in place already, without waiting.
    const auto printReady = [&](std::size_t end) {
        for (; printed < end && (!submitted[printed] || pipeline.ready(printed)); ++printed)
            printEntry(printed);
    };

    console.log({batch::LineStyle::Plain, batch::headingText()});
    BatchAnswer last = asking ? BatchAnswer::None : BatchAnswer::YesToAll;
    if (!asking)
        toProcess = count;
    for (std::size_t i = 0; i < count; ++i) {
        if (last != BatchAnswer::Abort && last != BatchAnswer::YesToAll) {
            // Earlier files go on being processed and put in place while the
            // question waits. Only a new folder waits for the lines before it,
            // so that its folder line stands before the question, in order.
            if (folderLines[i])
                printUpTo(i);
            else
                printReady(i);
            if (printed == i && folderLines[i]) {
                console.logFolder(*folderLines[i]);
                folderLines[i].reset();
            }
            last = askConfirmation(answers, questions, batch::fileNamePart(options.files[i]));
        }
        if (last == BatchAnswer::Yes || last == BatchAnswer::YesToAll) {
            if (i >= printed + window)
                printUpTo(i + 1 - window);
            submitted[i] = true;
            pipeline.submit(i);
            if (asking)
                ++toProcess;
        }
    }
    printUpTo(count);
    console.endProgress();
    if (unchanged != 0)
        console.note(std::to_string(unchanged) + (unchanged == 1 ? " file" : " files") + " unchanged, " +
                     (options.outputDir ? "written as they were" : "left as they were") + "; " +
                     std::to_string(finished - unchanged - failures) + " processed");
    return failed ? 1 : 0;
}

} // namespace tonsa
