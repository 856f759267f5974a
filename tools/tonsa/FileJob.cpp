// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/tonsa/FileJob.h"

#include "engine/batch/PathParts.h"
#include "engine/formats/Formats.h"
#include "engine/graphics/Errors.h"
#include "engine/graphics/ReadFile.h"
#include "tools/tonsa/FailureText.h"
#include "tools/tonsa/LogEscape.h"

#include <exception>

#include <fcntl.h>
#include <sys/stat.h>

namespace tonsa {

namespace {

// The file a job reads and the one it writes, opened and checked before
// anything is read: the target is locked from here until it is replaced.
struct JobFiles {
    std::optional<graphics::LockedTarget> target; // none in a dry run
    graphics::fileio::FileDescriptor input;       // when not read through the target
    int fd = -1;                                  // what to read
};

// Refuses what is no file to read before anything is locked or opened: a
// missing file is one that cannot be opened, whatever its folder allows.
void checkInput(const std::string& path, struct stat& st)
{
    if (::stat(path.c_str(), &st) != 0)
        throw graphics::EFOpenError(path, errno);
    if (S_ISDIR(st.st_mode))
        throw graphics::EFOpenError(path, EISDIR);
    if (!S_ISREG(st.st_mode))
        throw graphics::EFOpenError(path, graphics::notRegularFile(st), ENODEV);
}

JobFiles openFiles(const FileJob& job)
{
    JobFiles files;
    struct stat input {};
    checkInput(job.input, input);
    if (!job.dryRun) {
        const graphics::Links links = job.inPlace ? graphics::Links::FollowToTarget : graphics::Links::ReplaceEntry;
        files.target.emplace(job.output, graphics::ReplaceOptions{links});
        // Written under another name, the input itself (a link to it, a hard
        // link, the input's own folder given as the output) would be lost.
        struct stat output {};
        if (!job.inPlace && ::stat(job.output.c_str(), &output) == 0 &&
            graphics::FileIdentity::of(input).sameFile(output))
            throw graphics::EFCreateError(job.output, graphics::Message{graphics::ErrorCode::OutputIsInput, {}});
    }
    if (job.inPlace && files.target && files.target->fd() >= 0) {
        files.fd = files.target->fd();
    } else {
        files.input = graphics::openRegularFile(job.input, input);
        files.fd = files.input.get();
    }
    if (::fstat(files.fd, &input) == 0 && input.st_size == 0)
        throw graphics::EInvalidGraphic(graphics::Message{graphics::ErrorCode::EmptyFile, {}});
    return files;
}

// The staged result: the temporary file, and what it could not keep.
void stage(graphics::TempFile temp, std::uint64_t bytes, FileOutcome& outcome)
{
    // Write-back starts now, while other files are processed; the group's
    // sync then has less left to wait for.
    ::sync_file_range(temp.fd(), 0, 0, SYNC_FILE_RANGE_WRITE);
    for (const graphics::Message& warning : temp.warnings())
        outcome.warnings.push_back(warningText(warning));
    // The file is replaced by a new one under its name; other hard links to
    // it still show the old content, which the user should know.
    if (temp.targetLinks() > 1)
        outcome.warnings.push_back(warningText(
            {graphics::ErrorCode::OtherHardLinks, {temp.target(), std::to_string(temp.targetLinks() - 1)}}));
    outcome.stagedBytes = bytes;
    outcome.staged = std::move(temp);
}

// The outcome of a file whose new content is staged in temp (or, in place
// and unchanged, dropped with it: the file keeps its content, times and
// inode, and its lock goes with the temporary file).
void conclude(graphics::TempFile temp, std::uint64_t bytes, bool changed, const FileJob& job, const std::string& name,
              FileOutcome& outcome)
{
    if (!changed) {
        outcome.unchanged = true;
        outcome.line = batch::unchangedLine(name);
        if (job.inPlace)
            return;
    }
    stage(std::move(temp), bytes, outcome);
}

// Recolours a file while copying it into its temporary file, never holding
// the whole picture.
void streamFile(fileformat::PictureStream& stream, const FileJob& job, JobFiles& files, const std::string& name,
                FileOutcome& outcome)
{
    if (!stream.mayChange(job.rule, job.paletteOnly) && job.inPlace) {
        // Known before anything is read: nothing to write.
        outcome.unchanged = true;
        outcome.line = batch::unchangedLine(name);
        return;
    }
    graphics::TempFile temp(std::move(*files.target));
    const fileformat::StreamedFile result = stream.writeTo(temp, job.rule, job.paletteOnly);
    conclude(std::move(temp), result.bytes, result.changed, job, name, outcome);
    if (result.changed)
        outcome.line = batch::doneLine(job.rule.operation, name);
}

// Reads, processes and stages (or, in a dry run, compares) one file of a
// recognised format.
void processFile(const fileformat::FileFormat& format, const FileJob& job, JobFiles& files, const std::string& name,
                 FileOutcome& outcome)
{
    if (!job.dryRun && format.openStream != nullptr)
        if (const std::unique_ptr<fileformat::PictureStream> stream = format.openStream(files.fd, job.input)) {
            streamFile(*stream, job, files, name, outcome);
            return;
        }
    const std::unique_ptr<fileformat::PictureFile> picture = format.open(files.fd, job.input);
    if (job.dryRun) {
        const std::unique_ptr<fileformat::PictureFile> before = picture->copy();
        picture->process(job.rule, job.paletteOnly);
        outcome.line = dryRunLine(name, picture->changedPixels(*before));
        return;
    }
    const std::optional<std::uint8_t> before = picture->pixelFormat();
    const bool changed = picture->process(job.rule, job.paletteOnly);
    if (!changed && job.inPlace) {
        // Nothing to write: the lock goes with the target.
        outcome.unchanged = true;
        outcome.line = batch::unchangedLine(name);
        return;
    }
    graphics::TempFile temp(std::move(*files.target));
    const std::uint64_t bytes = picture->writeTo(temp, job.write);
    conclude(std::move(temp), bytes, changed, job, name, outcome);
    if (!changed)
        return;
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
    try {
        JobFiles files = openFiles(job);
        const fileformat::FileFormat* format =
            formats::recognise(graphics::readHead(files.fd, fileformat::kHeadBytes));
        if (format == nullptr)
            throw graphics::EInvalidGraphic();
        processFile(*format, job, files, name, outcome);
    } catch (const graphics::EInvalidGraphic& e) {
        outcome.warnings.clear();
        outcome.staged.reset();
        outcome.line = batch::failureLine(name);
        if (!e.cause().empty()) // the reader says what is wrong with the file
            outcome.message = escapeForLog(job.input) + ": " + e.cause();
        outcome.failed = true;
    } catch (const std::exception& e) {
        outcome.warnings.clear();
        outcome.staged.reset();
        outcome.message = failureText(job.input, e);
        outcome.failed = true;
    } catch (...) {
        outcome.message = job.input + ": unexpected failure";
        outcome.failed = true;
    }
    return outcome;
}

} // namespace tonsa
