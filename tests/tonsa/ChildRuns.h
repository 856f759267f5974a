#pragma once
// Runs of the tool that a test ends from outside (signals, SIGKILL), and what
// they work on.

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

} // namespace tonsatest
