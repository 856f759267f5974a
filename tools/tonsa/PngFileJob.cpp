#include "tools/tonsa/FileJob.h"

#include "engine/png/PngImage.h"
#include "engine/png/PngProcess.h"

#include <fcntl.h>

namespace tonsa {

void processPngFile(const FileJob& job, const std::string& name, FileOutcome& outcome)
{
    png::PngImage image = png::loadPngFile(job.input);
    if (job.dryRun) {
        png::PngImage processed = image;
        png::processPng(processed, colour::modeOf(job.operation), job.color1, job.color2, job.settings);
        outcome.line = dryRunLine(name, png::countChangedPixels(image, processed));
        return;
    }
    png::processPng(image, colour::modeOf(job.operation), job.color1, job.color2, job.settings);
    const png::EncodedPng encoded(image, {.fast = job.fast});
    graphics::TempFile temp(job.output);
    temp.write(encoded.pieces());
    for (const auto& piece : encoded.pieces())
        outcome.stagedBytes += piece.size();
    ::sync_file_range(temp.fd(), 0, 0, SYNC_FILE_RANGE_WRITE);
    outcome.staged = std::move(temp);
    // A PNG keeps its layout: never a format change.
    outcome.line = batch::doneLine(colour::modeOf(job.operation), name);
}

} // namespace tonsa
