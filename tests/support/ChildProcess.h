// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Runs a test body in a forked child, so that what it changes about the process
// (user, alarms, signals) or a hang cannot reach the test runner.

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// The exit code of body run in a child process: 200 + signal when one ended
// it, 100 when prepare (run first, in the child) returns false, 102 when body
// throws.
inline int runInChild(const std::function<int()>& body, const std::function<bool()>& prepare = {})
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (prepare && !prepare())
            ::_exit(100);
        int code = 101;
        try {
            code = body();
        } catch (...) {
            code = 102;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
}

} // namespace testsupport
