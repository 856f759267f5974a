// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Runs the built tonsa binary and collects what it printed and its exit code.

#include <map>
#include <string>
#include <vector>

namespace tonsatest {

struct ToolResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The tool under test: the one this build made, or TONSA_TEST_TOOL when set
// (to show that a test fails on another build, an older one).
std::string toolPath();

// stdin from /dev/null: no terminal anywhere.
ToolResult runTool(const std::vector<std::string>& args, const std::string& workingDir = "");

// As runTool, with `input` on stdin through a pipe.
ToolResult runToolWithInput(const std::vector<std::string>& args, const std::string& input,
                            const std::string& workingDir = "");

// Changes to the tool's environment: a name with a value sets it, a name with
// an empty value unsets it.
using Environment = std::map<std::string, std::string>;

// As runToolWithInput, in the test's environment with `environment` applied.
ToolResult runToolIn(const Environment& environment, const std::vector<std::string>& args,
                     const std::string& input = "");

// stdin, stdout and stderr on one pseudo-terminal; `typed` is typed at it up
// front. out holds everything shown on the terminal, with "\r" removed.
ToolResult runToolOnTerminal(const std::vector<std::string>& args, const std::string& typed,
                             const Environment& environment = {});

} // namespace tonsatest
