// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/tonsa/GroupCommit.h"

#include "engine/graphics/Errors.h"
#include "tools/tonsa/FailureText.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tonsa {

namespace {

void fail(FileOutcome& outcome, const graphics::FileError& error)
{
    outcome.message = failureText(outcome.staged->target(), error);
    outcome.staged.reset(); // removes the temporary file; the target stays as it was
    outcome.line.reset();
    outcome.warnings.clear();
    outcome.failed = true;
}

// One syncfs per file system the group writes to (measured here on 300 files of
// 0.9 MB: 0.38 s, against 0.6-0.8 s for their fsyncs from 16 or 64 threads at
// once). Where it reports an error, each of that file system's files is synced
// on its own to find the ones that failed: an fsync reports a write-back error
// of its own file.
void makeDurable(std::span<FileOutcome* const> group)
{
    std::map<dev_t, std::vector<FileOutcome*>> byDevice;
    for (FileOutcome* outcome : group) {
        if (!outcome->staged)
            continue;
        struct stat st {};
        if (::fstat(outcome->staged->fd(), &st) != 0) {
            fail(*outcome, graphics::EFCreateError(outcome->staged->target(), errno));
            continue;
        }
        byDevice[st.st_dev].push_back(outcome);
    }
    for (auto& [device, outcomes] : byDevice) {
        // A lone file is synced by itself: syncfs would also wait for every
        // other program's unwritten data on that file system.
        if (outcomes.size() > 1 && ::syncfs(outcomes.front()->staged->fd()) == 0)
            continue;
        for (FileOutcome* outcome : outcomes) {
            try {
                outcome->staged->sync();
            } catch (const graphics::EFCreateError& e) {
                fail(*outcome, e);
            }
        }
    }
}

} // namespace

std::vector<int> commitGroup(std::span<FileOutcome* const> group)
{
    makeDurable(group);
    std::set<std::string> folders;
    std::vector<int> replaced;
    for (FileOutcome* outcome : group) {
        if (!outcome->staged)
            continue;
        try {
            outcome->staged->replaceTarget();
            graphics::fileio::FileDescriptor old = outcome->staged->takeReplaced();
            if (old.valid())
                replaced.push_back(old.release());
            folders.insert(outcome->staged->folder());
            outcome->staged.reset();
        } catch (const graphics::EFCreateError& e) {
            fail(*outcome, e);
        }
    }
    for (const std::string& folder : folders)
        graphics::syncFolder(folder);
    return replaced;
}

} // namespace tonsa
