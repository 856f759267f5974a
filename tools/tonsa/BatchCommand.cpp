// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/tonsa/BatchCommand.h"

#include "engine/batch/PathParts.h"
#include "tools/tonsa/CommitPipeline.h"
#include "tools/tonsa/FileJob.h"
#include "tools/tonsa/Prompt.h"
#include "tools/tonsa/RunLog.h"
#include "tools/tonsa/RunPlan.h"

#include <algorithm>
#include <string>

namespace tonsa {

using batch::BatchAnswer;

namespace {

// How the pipeline runs: threads, groups, and how far jobs may run ahead of the log.
struct PipelineShape {
    unsigned threads = 1;
    GroupBounds bounds;
    std::size_t window = 1; // jobs at most this far ahead of the log, so that open temporary files stay bounded
};

PipelineShape shapeOf(const RunPlan& plan, const Options& options)
{
    PipelineShape shape;
    const std::size_t count = options.files.size();
    // Files that share a file run and are committed one by one: a later job
    // must read what the earlier one put in place.
    if (plan.sameFileTwice) {
        shape.bounds.files = 1;
        return shape;
    }
    shape.threads = static_cast<unsigned>(std::min<std::size_t>(options.jobs, std::max<std::size_t>(count, 1)));
    // Two groups let one be processed while the other is synced.
    shape.window = 2 * shape.bounds.files;
    return shape;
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
    const PipelineShape shape = shapeOf(plan, options);
    CommitPipeline pipeline(
        shape.threads, count,
        [&](std::size_t i) {
            return runFileJob({options.files[i], plan.outputs[i], !options.outputDir, options.rule,
                               options.paletteOnly, options.dryRun, {.fast = options.fast}});
        },
        shape.bounds);
    // Folder lines follow the list alone, whatever the answers.
    RunLog log(console, pipeline, folderLinesOf(options.files), !asking);

    console.log({batch::LineStyle::Plain, batch::headingText()});
    BatchAnswer last = asking ? BatchAnswer::None : BatchAnswer::YesToAll;
    std::size_t toProcess = asking ? 0 : count;
    log.expect(toProcess);
    for (std::size_t i = 0; i < count; ++i) {
        if (last != BatchAnswer::Abort && last != BatchAnswer::YesToAll) {
            // Earlier files go on being processed and put in place while the
            // question waits. Only a new folder waits for the lines before it,
            // so that its folder line stands before the question, in order.
            if (log.hasFolderLine(i))
                log.printUpTo(i);
            else
                log.printReady(i);
            log.printFolderOf(i);
            last = askConfirmation(answers, questions, batch::fileNamePart(options.files[i]));
        }
        if (last == BatchAnswer::Yes || last == BatchAnswer::YesToAll) {
            if (i >= log.printed() + shape.window)
                log.printUpTo(i + 1 - shape.window);
            log.submitted(i);
            pipeline.submit(i);
            if (asking)
                log.expect(++toProcess);
        }
    }
    log.printUpTo(count);
    console.endProgress();
    if (const std::size_t unchanged = log.unchanged(); unchanged != 0)
        console.note(std::to_string(unchanged) + (unchanged == 1 ? " file" : " files") + " unchanged, " +
                     (options.outputDir ? "written as they were" : "left as they were") + "; " +
                     std::to_string(log.finished() - unchanged - log.failures()) + " processed");
    return log.failures() != 0 ? 1 : 0;
}

} // namespace tonsa
