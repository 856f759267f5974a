// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Runs of the tool that a test ends from outside (signals, SIGKILL), and what
// they work on.

#include <chrono>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tonsatest {

// Starts the tool with no terminal and nothing to read, the ending signals at
// their defaults and unblocked (as from a shell); returns its process id.
pid_t startTool(const std::vector<std::string>& args);

// Names of the temporary files of safe replacement in folder (not below it).
std::vector<std::string> temporaryFiles(const std::string& folder);

// A 24-bit picture large enough that writing it takes a while, different per
// seed; inverting it twice gives the very same bytes.
void writeVariedPicture(const std::string& path, int seed);

// count varied pictures in folder/pictures, each with its content now and its
// inverted content (a run's result), and how long inverting them all took.
struct PictureSet {
    std::string folder;
    std::vector<std::string> files;
    std::vector<std::vector<std::uint8_t>> oldBytes;
    std::vector<std::vector<std::uint8_t>> newBytes;
    std::chrono::microseconds wholeRun{};
    // The run in place over every file, two jobs at once.
    std::vector<std::string> invertInPlace() const;
    // Each file is its old or its new content (throws std::runtime_error
    // naming a file that is neither); the ones that turned new swap roles, for
    // the next run. Returns how many were new.
    int checkAndSwap();
};
PictureSet makePictureSet(const std::string& folder, int count);

} // namespace tonsatest
