#include "tools/tonsa/FileJob.h"

#include "engine/batch/PathParts.h"
#include "engine/colour/ProcessBitmap.h"
#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/Errors.h"
#include "engine/png/PngImage.h"
#include "tools/tonsa/ChangedPixels.h"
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

} // namespace

batch::LogLine dryRunLine(std::string_view name, std::uint64_t changedPixels)
{
    return {batch::LineStyle::Plain,
            "dry run:\t" + std::string(name) + "\t" + std::to_string(changedPixels) + " pixels would change"};
}

namespace {

// A bitmap holds 8 bits per channel: a 16-bit colour is used only where it is exactly one.
std::uint32_t bitmapColour(colour::DeepColour c, const FileJob& job)
{
    if (colour::modeOf(job.operation) != colour::modeOf(colour::Operation::Exchange))
        return 0;
    if (const std::optional<std::uint32_t> shallow = colour::shallowOf(c))
        return *shallow;
    throw colour::ERefused({graphics::ErrorCode::BitmapColourTooDeep, {}});
}

void processBmpFile(const FileJob& job, const std::string& name, FileOutcome& outcome)
{
    const std::uint32_t color1 = bitmapColour(job.color1, job);
    const std::uint32_t color2 = bitmapColour(job.color2, job);
    graphics::Bitmap bitmap = graphics::loadBmpFile(job.input);
    const std::uint8_t before = graphics::ordinal(bitmap.pixelFormat());
    if (job.dryRun) {
        graphics::Bitmap processed = bitmap;
        colour::processBitmapWith(processed, colour::modeOf(job.operation), color1, color2, job.settings);
        outcome.line = dryRunLine(name, countChangedPixels(bitmap, processed));
        return;
    }
    colour::processBitmapWith(bitmap, colour::modeOf(job.operation), color1, color2, job.settings);
    graphics::TempFile temp(job.output);
    outcome.stagedBytes = graphics::writeBmpTo(bitmap, temp);
    // Write-back starts now, while other files are processed; the group's
    // sync then has less left to wait for.
    ::sync_file_range(temp.fd(), 0, 0, SYNC_FILE_RANGE_WRITE);
    outcome.staged = std::move(temp);
    const std::uint8_t after = graphics::ordinal(bitmap.pixelFormat());
    outcome.line = before == after ? batch::doneLine(colour::modeOf(job.operation), name) : batch::formatChangeLine(name, before, after);
}

} // namespace

FileOutcome runFileJob(const FileJob& job)
{
    const std::string name = escapeForLog(batch::fileNamePart(job.input));
    FileOutcome outcome;
    const bool isPng = png::isPngFile(job.input);
    try {
        if (isPng)
            processPngFile(job, name, outcome);
        else
            processBmpFile(job, name, outcome);
        if (outcome.staged)
            outcome.warning = otherLinksWarning(job.output);
    } catch (const graphics::EInvalidGraphic& e) {
        outcome.warning.reset();
        outcome.staged.reset();
        outcome.line = batch::failureLine(name);
        if (!e.cause().empty()) // the reader says what is wrong with the file
            outcome.message = job.input + ": " + e.cause();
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
