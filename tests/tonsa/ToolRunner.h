#pragma once
// Runs the built tonsa binary and collects what it printed and its exit code.

#include <string>
#include <vector>

namespace tonsatest {

struct ToolResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// stdin from /dev/null: no terminal anywhere.
ToolResult runTool(const std::vector<std::string>& args, const std::string& workingDir = "");

// As runTool, with `input` on stdin through a pipe.
ToolResult runToolWithInput(const std::vector<std::string>& args, const std::string& input,
                            const std::string& workingDir = "");

// stdin, stdout and stderr on one pseudo-terminal; `typed` is typed at it up
// front. out holds everything shown on the terminal, with "\r" removed.
ToolResult runToolOnTerminal(const std::vector<std::string>& args, const std::string& typed);

} // namespace tonsatest
