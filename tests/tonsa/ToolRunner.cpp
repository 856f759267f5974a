// SPDX-License-Identifier: GPL-2.0-or-later
#include "ToolRunner.h"

#include <chrono>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <cstdlib>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tonsatest {

namespace {

// drain measures this from its own start, so each run gets its own 60 seconds; a child killed at
// the limit gets SIGKILL, which waitExit reports as 128 + 9 = 137.
constexpr auto kLimit = std::chrono::seconds(60); // a hung tool fails the test instead of the suite

// Puts the tool's path into the caller's `tool` so the string argv[0] points at outlives this
// call; the other entries point into `args`, which must also outlive the returned argv. The list
// ends in nullptr as execve needs.
std::vector<char*> argvOf(const std::vector<std::string>& args, std::string& tool)
{
    tool = toolPath();
    std::vector<char*> argv{tool.data()};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Shell-style status: the exit code if the child exited, else 128 plus the signal number, so a
// child ended by SIGTERM (15) gives 143.
int waitExit(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Reads fds until all reach end of file, or kills the child at the time limit.
void drain(pid_t pid, std::vector<std::pair<int, std::string*>> fds)
{
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (!fds.empty()) {
        std::vector<pollfd> polls;
        for (const auto& [fd, sink] : fds)
            polls.push_back({fd, POLLIN, 0});
        // Checked once per pass; poll waits at most 200 ms, so the limit is overrun by no more
        // than about that.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            break;
        }
        if (::poll(polls.data(), polls.size(), 200) < 0)
            break;
        // Walks backwards so erasing entry i leaves the indices of entries not yet visited valid;
        // polls and fds share indices within one pass.
        for (std::size_t i = polls.size(); i-- > 0;) {
            if (polls[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].first, buffer, sizeof buffer);
            if (n > 0) {
                fds[i].second->append(buffer, static_cast<std::size_t>(n));
            } else {
                ::close(fds[i].first); // end of file; on a terminal EIO once the child is gone
                fds.erase(fds.begin() + static_cast<long>(i));
            }
        }
    }
}

// The test's own environment with the changes applied, as "NAME=value" entries.
std::vector<std::string> environmentWith(const Environment& changes)
{
    // A variable is kept only if its name, the text before the first '=', is not among the
    // changes; every named variable is dropped and re-added only with a non-empty value. Example:
    // {LANG: en_US.UTF-8, LC_ALL: ""} removes both inherited ones and adds LANG=en_US.UTF-8.
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        if (changes.find(variable.substr(0, variable.find('='))) == changes.end())
            variables.push_back(variable);
    }
    for (const auto& [name, value] : changes)
        if (!value.empty())
            variables.push_back(name + "=" + value);
    return variables;
}

// The block execve takes, made before fork: the child only reads it.
class ExecEnvironment {
  public:
    // pointers_ point into the strings of variables_, which are never changed after construction;
    // copying is deleted because a copy's pointers would still point into this object's strings.
    explicit ExecEnvironment(const Environment& changes) : variables_(environmentWith(changes))
    {
        for (std::string& v : variables_)
            pointers_.push_back(v.data());
        pointers_.push_back(nullptr);
    }
    ExecEnvironment(const ExecEnvironment&) = delete;
    ExecEnvironment& operator=(const ExecEnvironment&) = delete;
    char* const* pointers() const { return pointers_.data(); }

  private:
    std::vector<std::string> variables_;
    std::vector<char*> pointers_;
};

} // namespace

std::string toolPath()
{
    const char* other = std::getenv("TONSA_TEST_TOOL");
    // An empty TONSA_TEST_TOOL counts as unset and falls back to TONSA_TOOL.
    return other != nullptr && *other != '\0' ? other : TONSA_TOOL;
}

namespace {

ToolResult runPiped(const std::vector<std::string>& args, const std::string* input, const std::string& workingDir,
                    const Environment& environment = {})
{
    int outPipe[2];
    int errPipe[2];
    int inPipe[2];
    if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0 || ::pipe(inPipe) != 0)
        throw std::runtime_error("pipe");
    std::string tool;
    std::vector<char*> argv = argvOf(args, tool);
    const ExecEnvironment envp(environment);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child's stdin is the input pipe's read end, or /dev/null when there is no input; its
        // stdout and stderr go to the two pipes.
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(input ? inPipe[0] : null, 0);
        ::close(inPipe[1]);
        ::dup2(outPipe[1], 1);
        ::dup2(errPipe[1], 2);
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        // A failed chdir exits with 127, the same code as a failed execve, so both show up as
        // exitCode 127.
        if (!workingDir.empty() && ::chdir(workingDir.c_str()) != 0)
            ::_exit(127);
        ::execve(argv[0], argv.data(), envp.pointers());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    ::close(inPipe[0]);
    // Small inputs fit the pipe's buffer. A tool that ends without reading its
    // input must not take the test down with SIGPIPE.
    if (input && !input->empty()) {
        ::signal(SIGPIPE, SIG_IGN);
        (void)!::write(inPipe[1], input->data(), input->size());
    }
    ::close(inPipe[1]);
    ToolResult result;
    // Reading ends only at end of file on both pipes, which needs every write end closed: the
    // parent closed its copies above, and the child's close when it exits.
    drain(pid, {{outPipe[0], &result.out}, {errPipe[0], &result.err}});
    result.exitCode = waitExit(pid);
    return result;
}

} // namespace

ToolResult runTool(const std::vector<std::string>& args, const std::string& workingDir)
{
    return runPiped(args, nullptr, workingDir);
}

ToolResult runToolWithInput(const std::vector<std::string>& args, const std::string& input,
                            const std::string& workingDir)
{
    return runPiped(args, &input, workingDir);
}

ToolResult runToolIn(const Environment& environment, const std::vector<std::string>& args, const std::string& input)
{
    return runPiped(args, &input, "", environment);
}

ToolResult runToolOnTerminal(const std::vector<std::string>& args, const std::string& typed,
                             const Environment& environment)
{
    std::string tool;
    std::vector<char*> argv = argvOf(args, tool);
    Environment changes = environment;
    // emplace keeps a TERM the caller gave; operator[] with an empty value always unsets NO_COLOR,
    // whatever the caller passed.
    changes.emplace("TERM", "xterm");
    changes["NO_COLOR"] = "";
    const ExecEnvironment envp(changes);
    int master = -1;
    // forkpty gives the child the terminal's other side as stdin, stdout and stderr; master is the
    // parent's end, used both to type and to read.
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0)
        throw std::runtime_error("forkpty");
    if (pid == 0) {
        ::execve(argv[0], argv.data(), envp.pointers());
        ::_exit(127);
    }
    // The typed text is written in one go before any reading; a short write throws.
    if (!typed.empty() && ::write(master, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size()))
        throw std::runtime_error("write to terminal");
    ToolResult result;
    drain(pid, {{master, &result.out}});
    result.exitCode = waitExit(pid);
    std::string clean;
    // The terminal turns each "\n" of output into "\r\n", so dropping every '\r' brings the lines
    // back to the form the tests compare.
    for (char c : result.out)
        if (c != '\r')
            clean += c;
    result.out = clean;
    return result;
}

} // namespace tonsatest
