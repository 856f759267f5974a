// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/tonsa/RunPlan.h"

#include "engine/batch/PathParts.h"

#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

#include <sys/stat.h>

namespace tonsa {

// stat follows symbolic links, so a link and its target give the same device and inode pair. The
// result is nullopt whenever stat fails, for example for an output that does not exist yet.
std::optional<std::pair<dev_t, ino_t>> fileIdentity(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return std::pair{st.st_dev, st.st_ino};
}

namespace {

} // namespace

std::optional<std::string> prepareOutputFolder(std::string dir, std::string& refusal)
{
    std::error_code ec;
    // create_directories succeeds without doing anything when the folder already exists. The
    // is_directory check then catches a path that names an existing non-folder, which reports no
    // error code, so the refusal gets no ": reason" suffix.
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        refusal = "cannot use output folder " + dir + (ec ? ": " + ec.message() : std::string());
        return std::nullopt;
    }
    // Folder and file names are later joined by plain concatenation, so "out" becomes "out/" and
    // "out/x.png" follows from it.
    if (dir.back() != '/')
        dir += '/';
    return dir;
}

RunPlan planRun(const Options& options, bool answersPossible)
{
    RunPlan plan;
    // The run writes over its inputs only without an output folder and outside a dry run. Each
    // refusal below applies to that case alone, and --yes lifts both.
    const bool inPlace = !options.outputDir && !options.dryRun;
    // A list read from "-" uses up standard input, which leaves nothing to read answers from. This
    // check comes before the terminal check, so it gives the more specific message.
    if (inPlace && !options.yes && options.filesFrom == "-") {
        plan.refusal = "the list of files comes from standard input, so the answers cannot; "
                       "use --yes, --output DIR or --dry-run";
        return plan;
    }
    if (inPlace && !options.yes && !answersPossible) {
        plan.refusal = "no terminal to ask on before overwriting files in place; "
                       "use --yes, --output DIR or --dry-run";
        return plan;
    }

    if (options.outputDir) {
        const std::optional<std::string> folder = prepareOutputFolder(*options.outputDir, plan.refusal);
        if (!folder)
            return plan;
        const std::string& dir = *folder;
        std::map<std::string, std::string> byName;
        for (const std::string& input : options.files) {
            const std::string name = batch::fileNamePart(input);
            // Only the file name part is kept, so a/x.png and b/x.png both map to dir+"x.png". The
            // second one is refused, and the message names both inputs.
            const auto [it, fresh] = byName.emplace(name, input);
            if (!fresh) {
                plan.refusal = input + " and " + it->second + " would both be written to " + dir + name;
                return plan;
            }
            plan.outputs.push_back(dir + name);
        }
    } else {
        // In place, each output is its own input.
        plan.outputs = options.files;
    }

    if (!options.dryRun) {
        // Files that one job writes and another reads or writes (under any
        // name) must be handled one after the other, in list order.
        std::map<std::pair<dev_t, ino_t>, std::size_t> owner;
        // Each file identity remembers the first job that touched it, and a later, different job
        // touching it sets the flag. An in-place job whose input and output are the same file
        // claims it twice as one job, so it does not set the flag. Paths that do not exist yet are
        // skipped.
        const auto claim = [&](const std::string& path, std::size_t job) {
            if (const auto id = fileIdentity(path)) {
                const auto [it, fresh] = owner.emplace(*id, job);
                if (!fresh && it->second != job)
                    plan.sameFileTwice = true;
            }
        };
        for (std::size_t i = 0; i < plan.outputs.size(); ++i) {
            claim(options.files[i], i);
            claim(plan.outputs[i], i);
        }
    }
    return plan;
}

} // namespace tonsa
