// SPDX-License-Identifier: GPL-2.0-or-later
#include "ChildRuns.h"

#include "Fixtures.h"
#include "ToolRunner.h"
#include "tests/support/Files.h"

#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/Draw.h"

#include <csignal>
#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace tonsatest {

// Builds argv with the tool's own path as argv[0], the given arguments after it and a null pointer
// last, as execv requires; execv does not search PATH, so that path is what is run. The pointers
// point into tool and args, which stay alive in the child until exec replaces it.
pid_t startTool(const std::vector<std::string>& args)
{
    std::string tool = toolPath();
    std::vector<char*> argv{tool.data()};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    // Only the child gets here. A blocked signal mask and ignored signals carry over through exec,
    // so both are reset; otherwise a signal the test sends could be held back or dropped.
    if (pid == 0) {
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int s : {SIGINT, SIGTERM, SIGHUP})
            std::signal(s, SIG_DFL);
        // All three standard streams go to /dev/null: reading gives end of file at once and
        // nothing is written to the test's terminal.
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // In the parent this is the child's id, or -1 if fork failed; the child reaches _exit(127)
    // only when execv fails, and _exit skips the parent's exit handlers.
    return pid;
}

// Gives bare file names, not paths, and only for entries directly in folder.
std::vector<std::string> temporaryFiles(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().ends_with(".tonsa-part"))
            names.push_back(entry.path().filename().string());
    return names;
}

void writeVariedPicture(const std::string& path, int seed)
{
    // The width grows with seed, so each seed gives a different size as well as different pixels.
    graphics::Bitmap b(300 + seed, 200, graphics::PixelFormat::Bit24);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            graphics::setPixel(b, x, y,
                               static_cast<graphics::TColor>((x * 2654435761u + y * 40503u + seed) & 0xFFFFFF));
    graphics::saveBmpFile(b, path);
}

PictureSet makePictureSet(const std::string& folder, int count)
{
    PictureSet set;
    set.folder = folder + "/pictures";
    std::filesystem::create_directories(set.folder);
    for (int i = 0; i < count; ++i) {
        set.files.push_back(set.folder + "/p" + std::to_string(i) + ".bmp");
        writeVariedPicture(set.files.back(), i);
        set.oldBytes.push_back(testsupport::readFile(set.files.back()));
    }
    // The reference run writes into folder/reference with -o, so the pictures themselves stay as
    // they are and newBytes can be read from the results.
    std::vector<std::string> toReference = {"invert", "-o", folder + "/reference"};
    toReference.insert(toReference.end(), set.files.begin(), set.files.end());
    const auto started = std::chrono::steady_clock::now();
    if (runTool(toReference).exitCode != 0)
        throw std::runtime_error("the reference run failed");
    // The elapsed time is floored at 20 ms, so wholeRun is never less than that even when the run
    // was quicker.
    set.wholeRun = std::max(std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - started),
                            std::chrono::microseconds(20000));
    for (int i = 0; i < count; ++i)
        set.newBytes.push_back(testsupport::readFile(folder + "/reference/p" + std::to_string(i) + ".bmp"));
    return set;
}

std::vector<std::string> PictureSet::invertInPlace() const
{
    std::vector<std::string> args = {"invert", "--yes", "-j", "2"};
    args.insert(args.end(), files.begin(), files.end());
    return args;
}

int PictureSet::checkAndSwap()
{
    int news = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto now = testsupport::readFile(files[i]);
        // A file that turned new swaps its two contents, so for the next run its current bytes are
        // the old ones and the former old ones the expected new ones; a file still old is not
        // counted.
        if (now == newBytes[i]) {
            std::swap(oldBytes[i], newBytes[i]);
            ++news;
        } else if (now != oldBytes[i]) {
            throw std::runtime_error(files[i] + " is neither its old nor its new content");
        }
    }
    return news;
}

} // namespace tonsatest
