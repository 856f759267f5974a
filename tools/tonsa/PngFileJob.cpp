/*
 * Recolours one PNG read from the job's open descriptor, then either reports how many pixels a dry
 * run would change or encodes the result into a temporary file that takes over the job's target
 * and passes it to stage.
 */
#include "tools/tonsa/FileJob.h"

#include "engine/png/PngImage.h"
#include "engine/png/PngProcess.h"

namespace tonsa {

void processPngFile(const FileJob& job, JobFiles& files, const std::string& name, FileOutcome& outcome)
{
    png::PngImage image = png::loadPngFile(files.fd, job.input);
    if (job.dryRun) {
        // The copy leaves the loaded image intact, so the changed pixels can be counted against
        // it.
        png::PngImage processed = image;
        png::processPng(processed, colour::modeOf(job.operation), job.color1, job.color2, job.settings);
        outcome.line = dryRunLine(name, png::countChangedPixels(image, processed));
        return;
    }
    png::processPng(image, colour::modeOf(job.operation), job.color1, job.color2, job.settings);
    const png::EncodedPng encoded(image);
    graphics::TempFile temp(std::move(*files.target));
    temp.write(encoded.pieces());
    std::uint64_t bytes = 0;
    for (const auto& piece : encoded.pieces())
        bytes += piece.size();
    stage(std::move(temp), bytes, outcome);
    // A PNG keeps its layout: never a format change.
    outcome.line = batch::doneLine(colour::modeOf(job.operation), name);
}

} // namespace tonsa
