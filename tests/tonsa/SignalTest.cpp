// SPDX-License-Identifier: GPL-2.0-or-later
// A run ended by SIGINT, SIGTERM or SIGHUP at a random moment removes every
// temporary file it made, creates none after the signal, leaves each file
// with its old or its new content, and ends with the signal's status.
#include "ChildRuns.h"
#include "Fixtures.h"
#include "ToolRunner.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace testsupport;
using namespace tonsatest;
using Clock = std::chrono::steady_clock;

constexpr int kRunsPerSignal = 8;
constexpr int kFiles = 40;

class EndingSignal : public testing::TestWithParam<int> {};

TEST_P(EndingSignal, LeavesNoTemporaryFileAndEndsWithItsStatus)
{
    const int signal = GetParam();
    TempFolder dir;
    PictureSet set = makePictureSet(dir.path(), kFiles);
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<long> moment(0, set.wholeRun.count() * 6 / 5);
    int endedBySignal = 0;
    for (int run = 0; run < kRunsPerSignal; ++run) {
        const pid_t pid = startTool(set.invertInPlace());
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(pid, signal);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Finished before the signal came, or ended by it (and nothing else).
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), signal) << "run " << run;
            ++endedBySignal;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run " << run << " status " << status;
        }
        EXPECT_EQ(temporaryFiles(set.folder), std::vector<std::string>{}) << "run " << run;
        ASSERT_NO_THROW(set.checkAndSwap()) << "run " << run;
    }
    std::cout << strsignal(signal) << ": " << endedBySignal << " of " << kRunsPerSignal
              << " runs ended by the signal\n";
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& p) { return std::string(sigabbrev_np(p.param)); });

} // namespace
