#include "tools/tonsa/FileJob.h"

#include "engine/batch/PathParts.h"
#include "engine/formats/Formats.h"
#include "engine/graphics/Errors.h"
#include "tools/tonsa/FailureText.h"
#include "tools/tonsa/LogEscape.h"

#include <exception>

#include <fcntl.h>
#include <sys/stat.h>

namespace tonsa {

namespace {

// The file is replaced by a new one under its name; other hard links to it
// still show the old content, which the user should know.
std::optional<std::string> otherLinksWarning(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || st.st_nlink <= 1)
        return std::nullopt;
    return "warning: " + path + " has " + std::to_string(st.st_nlink - 1) +
           " other hard link(s); they keep the old content";
}

// Reads, processes and stages (or, in a dry run, compares) one file of a
// recognised format.
void processFile(const fileformat::FileFormat& format, const FileJob& job, const std::string& name,
                 FileOutcome& outcome)
{
    const std::unique_ptr<fileformat::PictureFile> picture = format.open(job.input);
    if (job.dryRun) {
        const std::unique_ptr<fileformat::PictureFile> before = picture->copy();
        picture->process(job.rule, job.paletteOnly);
        outcome.line = dryRunLine(name, picture->changedPixels(*before));
        return;
    }
    const std::optional<std::uint8_t> before = picture->pixelFormat();
    picture->process(job.rule, job.paletteOnly);
    graphics::TempFile temp(job.output);
    outcome.stagedBytes = picture->writeTo(temp, job.write);
    // Write-back starts now, while other files are processed; the group's
    // sync then has less left to wait for.
    ::sync_file_range(temp.fd(), 0, 0, SYNC_FILE_RANGE_WRITE);
    outcome.staged = std::move(temp);
    const std::optional<std::uint8_t> after = picture->pixelFormat();
    outcome.line = before == after ? batch::doneLine(job.rule.operation, name)
                                   : batch::formatChangeLine(name, before.value_or(0), after.value_or(0));
}

} // namespace

batch::LogLine dryRunLine(std::string_view name, std::uint64_t changedPixels)
{
    return {batch::LineStyle::Plain,
            "dry run:\t" + std::string(name) + "\t" + std::to_string(changedPixels) + " pixels would change"};
}

FileOutcome runFileJob(const FileJob& job)
{
    const std::string name = escapeForLog(batch::fileNamePart(job.input));
    FileOutcome outcome;
    const fileformat::FileFormat* format = nullptr;
    try {
        format = formats::recogniseFile(job.input);
        if (format == nullptr)
            throw graphics::EInvalidGraphic();
        processFile(*format, job, name, outcome);
        if (outcome.staged)
            outcome.warning = otherLinksWarning(job.output);
    } catch (const graphics::EInvalidGraphic& e) {
        outcome.warning.reset();
        outcome.staged.reset();
        outcome.line = batch::failureLine(name);
        if (format != nullptr && format->explainsRefusals)
            outcome.message = escapeForLog(job.input) + ": " + e.what();
        outcome.failed = true;
    } catch (const std::exception& e) {
        outcome.warning.reset();
        outcome.message = failureText(job.input, e);
        outcome.failed = true;
    } catch (...) {
        outcome.message = job.input + ": unexpected failure";
        outcome.failed = true;
    }
    return outcome;
}

} // namespace tonsa
