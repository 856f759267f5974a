// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/IsolatedCall.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace metafile {

namespace {

// Exit code 3 reports a write that failed or wrote nothing; the parent treats any nonzero status
// as no result.
void writeAll(int fd, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t put = ::write(fd, data.data() + done, data.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            ::_exit(3);
        done += static_cast<std::size_t>(put);
    }
}

// Exit codes are 2 for an exception, 1 for no result and 0 after the whole result is written;
// _exit skips the atexit handlers and static destructors the child inherited from the parent.
[[noreturn]] void runChild(int out, const std::function<std::optional<std::string>()>& work)
{
    // The parent's handlers (removing its temporary files) are not the child's.
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, SIG_DFL);
    std::optional<std::string> result;
    try {
        result = work();
    } catch (...) {
        ::_exit(2);
    }
    if (!result)
        ::_exit(1);
    writeAll(out, *result);
    ::_exit(0);
}

} // namespace

std::optional<std::string> runIsolated(const std::function<std::optional<std::string>()>& work, int timeoutMs)
{
    int ends[2];
    // O_CLOEXEC keeps both pipe ends from passing into any program that either process may later
    // exec.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(ends[0]);
        runChild(ends[1], work);
    }
    ::close(ends[1]);

    std::string output;
    bool timedOut = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[1 << 16];
    // Each pass polls only for the time left until the deadline, so an interrupted poll or read
    // neither extends nor resets the limit; a read of 0 means the child closed its end, normally
    // by exiting.
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{ends[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(ends[0]);
    // Killing before waitpid stops a looping child from blocking the wait forever.
    if (timedOut)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

} // namespace metafile
