// A run ended by SIGINT, SIGTERM or SIGHUP at a random moment removes every
// temporary file it made, creates none after the signal, leaves each file
// with its old or its new content, and ends with the signal's status.
#include "ChildRuns.h"
#include "Fixtures.h"
#include "ToolRunner.h"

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

using namespace tonsatest;
using Clock = std::chrono::steady_clock;

constexpr int kRunsPerSignal = 8;
constexpr int kFiles = 40;

class EndingSignal : public testing::TestWithParam<int> {};

TEST_P(EndingSignal, LeavesNoTemporaryFileAndEndsWithItsStatus)
{
    const int signal = GetParam();
    TempDir dir;
    const std::string folder = dir.path() + "/pictures";
    std::vector<std::string> files;
    std::vector<std::vector<std::uint8_t>> oldBytes;
    std::vector<std::vector<std::uint8_t>> newBytes;
    for (int i = 0; i < kFiles; ++i) {
        files.push_back(dir.file("pictures/p" + std::to_string(i) + ".bmp"));
        writeVariedPicture(files.back(), i);
        oldBytes.push_back(bytesOf(files.back()));
    }
    std::vector<std::string> args = {"invert", "--yes", "-j", "2"};
    args.insert(args.end(), files.begin(), files.end());
    std::vector<std::string> toReference = {"invert", "-o", dir.path() + "/reference"};
    toReference.insert(toReference.end(), files.begin(), files.end());
    const auto started = Clock::now();
    ASSERT_EQ(runTool(toReference).exitCode, 0);
    const auto wholeRun = std::max<Clock::duration>(Clock::now() - started, std::chrono::milliseconds(20));
    for (int i = 0; i < kFiles; ++i)
        newBytes.push_back(bytesOf(dir.path() + "/reference/p" + std::to_string(i) + ".bmp"));

    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(wholeRun).count() * 6 / 5);
    int endedBySignal = 0;
    for (int run = 0; run < kRunsPerSignal; ++run) {
        const pid_t pid = startTool(args);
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
        EXPECT_EQ(temporaryFiles(folder), std::vector<std::string>{}) << "run " << run;
        for (std::size_t i = 0; i < files.size(); ++i) {
            const auto now = bytesOf(files[i]);
            const bool isOld = now == oldBytes[i];
            ASSERT_TRUE(isOld || now == newBytes[i]) << "run " << run << ": " << files[i] << " is half written";
            if (!isOld)
                std::swap(oldBytes[i], newBytes[i]); // the next run inverts what is there now
        }
    }
    std::cout << strsignal(signal) << ": " << endedBySignal << " of " << kRunsPerSignal
              << " runs ended by the signal\n";
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& p) { return std::string(sigabbrev_np(p.param)); });

} // namespace
