// A batch killed at random moments (SIGKILL: no handler runs) leaves every file
// with its old or its new content, never a mix, and the next run removes the
// temporary files the killed one left.
#include "ChildRuns.h"
#include "Fixtures.h"
#include "ToolRunner.h"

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
    TempDir dir;
    std::vector<std::string> files;
    std::vector<std::vector<std::uint8_t>> oldBytes;
    std::vector<std::vector<std::uint8_t>> newBytes;
    for (int i = 0; i < kFiles; ++i) {
        files.push_back(dir.file("pictures/p" + std::to_string(i) + ".bmp"));
        writeVariedPicture(files.back(), i);
        oldBytes.push_back(bytesOf(files.back()));
    }

    // The new content of each file, and how long a whole run takes here.
    std::vector<std::string> args = {"invert", "--yes", "-j", "2"};
    args.insert(args.end(), files.begin(), files.end());
    std::vector<std::string> toReference = {"invert", "-o", dir.path() + "/reference"};
    toReference.insert(toReference.end(), files.begin(), files.end());
    const auto started = Clock::now();
    ASSERT_EQ(runTool(toReference).exitCode, 0);
    const auto wholeRun = std::max<Clock::duration>(Clock::now() - started, std::chrono::milliseconds(20));
    for (int i = 0; i < kFiles; ++i)
        newBytes.push_back(bytesOf(dir.path() + "/reference/p" + std::to_string(i) + ".bmp"));

    std::mt19937 random(20261214);
    std::uniform_int_distribution<long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(wholeRun).count() * 6 / 5);
    const std::string folder = dir.path() + "/pictures";
    int killedMidway = 0; // kills that left files of both kinds, or temporary files
    for (int k = 0; k < kKills; ++k) {
        const std::vector<std::string> leftBefore = temporaryFiles(folder);
        const pid_t pid = startTool(args);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(pid, SIGKILL);
        const int exitCode = waitTool(pid);

        int olds = 0;
        int news = 0;
        for (int i = 0; i < kFiles; ++i) {
            const auto now = bytesOf(files[static_cast<std::size_t>(i)]);
            const bool isOld = now == oldBytes[static_cast<std::size_t>(i)];
            const bool isNew = now == newBytes[static_cast<std::size_t>(i)];
            ASSERT_TRUE(isOld || isNew) << "kill " << k << ": " << files[static_cast<std::size_t>(i)]
                                        << " is neither its old nor its new content";
            olds += isOld;
            news += isNew;
            // Files swap roles: the next run inverts what is there now.
            if (isNew)
                std::swap(oldBytes[static_cast<std::size_t>(i)], newBytes[static_cast<std::size_t>(i)]);
        }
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
    for (int i = 0; i < kFiles; ++i)
        EXPECT_EQ(bytesOf(files[static_cast<std::size_t>(i)]), newBytes[static_cast<std::size_t>(i)])
            << files[static_cast<std::size_t>(i)];
    std::cout << killedMidway << " of " << kKills << " kills landed while files were being written\n";
}

} // namespace
