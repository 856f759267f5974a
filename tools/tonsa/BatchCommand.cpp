#include "tools/tonsa/BatchCommand.h"

#include "engine/batch/PathParts.h"
#include "tools/tonsa/FileJob.h"
#include "tools/tonsa/OrderedWorkers.h"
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
            folderLines[i] = batch::folderLine(folder);
            lastFolder = std::move(folder);
        }
    }

    const unsigned threads =
        plan.sameFileTwice
            ? 1u
            : static_cast<unsigned>(std::min<std::size_t>(options.jobs, std::max<std::size_t>(count, 1)));
    OrderedWorkers workers(threads, count, [&](std::size_t i) {
        return runFileJob(
            {options.files[i], plan.outputs[i], options.operation, options.color1, options.color2, options.dryRun});
    });

    std::vector<bool> submitted(count, false);
    std::size_t printed = 0;  // entries whose lines are out
    std::size_t finished = 0; // submitted files whose outcome is out
    std::size_t toProcess = 0;
    bool failed = false;
    const auto tick = [&] {
        if (!asking)
            console.progress(finished, toProcess);
    };
    // Writes the lines of every entry before `end`, waiting for their outcomes.
    const auto printUpTo = [&](std::size_t end) {
        for (; printed < end; ++printed) {
            if (folderLines[printed])
                console.log(*folderLines[printed]);
            if (!submitted[printed])
                continue;
            const FileOutcome outcome = workers.take(printed, tick);
            ++finished;
            failed = failed || outcome.failed;
            if (outcome.line)
                console.log(*outcome.line);
            if (outcome.warning)
                console.error(*outcome.warning);
            if (outcome.message)
                console.error(*outcome.message);
            tick();
        }
    };

    console.log({batch::LineStyle::Plain, std::string(batch::kBatchHeading)});
    BatchAnswer last = asking ? BatchAnswer::None : BatchAnswer::YesToAll;
    if (!asking)
        toProcess = count;
    for (std::size_t i = 0; i < count; ++i) {
        if (last != BatchAnswer::Abort && last != BatchAnswer::YesToAll) {
            printUpTo(i);
            if (folderLines[i]) {
                console.log(*folderLines[i]);
                folderLines[i].reset();
            }
            last = askConfirmation(answers, questions, batch::fileNamePart(options.files[i]));
        }
        if (last == BatchAnswer::Yes || last == BatchAnswer::YesToAll) {
            submitted[i] = true;
            workers.submit(i);
            if (asking)
                ++toProcess;
        }
    }
    printUpTo(count);
    console.endProgress();
    return failed ? 1 : 0;
}

} // namespace tonsa
