// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/tonsa/RunLog.h"

#include "engine/batch/PathParts.h"
#include "tools/tonsa/LogEscape.h"

#include <filesystem>
#include <system_error>

namespace tonsa {

namespace {

std::string fullPath(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    // If the absolute path cannot be formed, the path is used as given.
    return ec ? path : full.lexically_normal().string();
}

} // namespace

std::vector<std::optional<batch::LogLine>> folderLinesOf(const std::vector<std::string>& files)
{
    std::vector<std::optional<batch::LogLine>> lines(files.size());
    std::string lastFolder;
    // Only a change of folder gets a line: for folders a, a, b, lines exist at 0 and 2 and not at
    // 1; lastFolder starts empty, so the first entry gets one unless its folder part is empty.
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string folder = batch::folderPart(fullPath(files[i]));
        if (folder != lastFolder) {
            lines[i] = batch::folderLine(escapeForLog(folder));
            lastFolder = std::move(folder);
        }
    }
    return lines;
}

RunLog::RunLog(Console& console, CommitPipeline& pipeline, std::vector<std::optional<batch::LogLine>> folderLines,
               bool showProgress)
    : console_(console), pipeline_(pipeline), folderLines_(std::move(folderLines)),
      submitted_(folderLines_.size(), false), showProgress_(showProgress)
{
}

void RunLog::submitted(std::size_t i)
{
    submitted_[i] = true;
}

void RunLog::printUpTo(std::size_t end)
{
    for (; printed_ < end; ++printed_)
        printEntry(printed_);
}

void RunLog::printReady(std::size_t end)
{
    // Stops at the first submitted entry whose outcome is not ready, which keeps input order; an
    // entry that was never submitted prints only its folder line.
    for (; printed_ < end && (!submitted_[printed_] || pipeline_.ready(printed_)); ++printed_)
        printEntry(printed_);
}

void RunLog::printFolderOf(std::size_t i)
{
    // Acts only when i is the next entry to print; the line is cleared so printEntry does not
    // repeat it.
    if (printed_ != i || !folderLines_[i])
        return;
    console_.logFolder(*folderLines_[i]);
    folderLines_[i].reset();
}

void RunLog::tick()
{
    if (showProgress_)
        console_.progress(finished_, expected_);
}

void RunLog::printEntry(std::size_t i)
{
    if (folderLines_[i])
        console_.logFolder(*folderLines_[i]);
    if (!submitted_[i])
        return;
    // Waits for the outcome, refreshing the bar while it waits.
    const FileOutcome outcome = pipeline_.take(i, [this] { tick(); });
    ++finished_;
    failures_ += outcome.failed ? 1 : 0;
    // A failed file counts only as a failure, never also as unchanged.
    unchanged_ += outcome.unchanged && !outcome.failed ? 1 : 0;
    if (outcome.line)
        console_.log(*outcome.line);
    for (const std::string& warning : outcome.warnings)
        console_.error(warning);
    if (outcome.message)
        console_.error(*outcome.message);
    tick();
}

} // namespace tonsa
