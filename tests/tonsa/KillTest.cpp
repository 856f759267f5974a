// SPDX-License-Identifier: GPL-2.0-or-later
// A batch killed at random moments (SIGKILL: no handler runs) leaves every file
// with its old or its new content, never a mix, and the next run removes the
// temporary files the killed one left.
#include "ChildRuns.h"
#include "Fixtures.h"
#include "ToolRunner.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace testsupport;
using namespace tonsatest;
using Clock = std::chrono::steady_clock;

constexpr int kKills = 60;
constexpr int kFiles = 24;

int waitTool(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(KilledRun, EveryFileIsOldOrNewAndNoTemporaryFileOutlivesTheNextRun)
{
    TempFolder dir;
    PictureSet set = makePictureSet(dir.path(), kFiles);
    const std::vector<std::string> args = set.invertInPlace();
    const std::string& folder = set.folder;

    std::mt19937 random(20261214);
    std::uniform_int_distribution<long> moment(0, set.wholeRun.count() * 6 / 5);
    int killedMidway = 0; // kills that left files of both kinds, or temporary files
    for (int k = 0; k < kKills; ++k) {
        const std::vector<std::string> leftBefore = temporaryFiles(folder);
        const pid_t pid = startTool(args);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(pid, SIGKILL);
        const int exitCode = waitTool(pid);

        int news = 0;
        ASSERT_NO_THROW(news = set.checkAndSwap()) << "kill " << k;
        const int olds = kFiles - news;
        const std::vector<std::string> left = temporaryFiles(folder);
        if ((olds != 0 && news != 0) || !left.empty())
            ++killedMidway;
        if (exitCode == 0) {
            EXPECT_TRUE(left.empty()) << "kill " << k << ": a finished run left " << left.size() << " files";
            for (const std::string& name : leftBefore)
                EXPECT_FALSE(std::filesystem::exists(folder + "/" + name)) << name << " outlived a whole run";
        }
    }
    EXPECT_GT(killedMidway, 0) << "no kill landed while files were being written";

    // A run left alone finishes the work and the debris of the killed ones.
    const ToolResult last = runTool(args);
    EXPECT_EQ(last.exitCode, 0) << last.err;
    EXPECT_EQ(temporaryFiles(folder), std::vector<std::string>{});
    for (std::size_t i = 0; i < set.files.size(); ++i)
        EXPECT_EQ(readFile(set.files[i]), set.newBytes[i]) << set.files[i];
    std::cout << killedMidway << " of " << kKills << " kills landed while files were being written\n";
}

} // namespace
