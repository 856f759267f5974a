// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Bookkeeping of the temporary files that safe replacement writes: their names,
// their removal when the program is ended by SIGINT, SIGTERM or SIGHUP, and the
// removal of ones that a killed run (SIGKILL, a power cut) left behind.
//
// A writer holds an exclusive flock on its temporary file from creation until
// it has been renamed or removed, so a file whose lock can be taken belongs to
// no running writer and may go.

#include <signal.h>
#include <string>
#include <string_view>

namespace graphics::tempfiles {

// The name of a temporary file for a target named targetName: hidden, the
// target's name (shortened to fit a file name), six characters for mkostemps,
// and a suffix of our own so that nothing else is ever taken for one.
std::string templateFor(const std::string& folder, std::string_view targetName);
inline constexpr std::string_view kSuffix = ".tonsa-part";
bool isTempFileName(std::string_view name);

// Removes the temporary files in folder that no writer holds. Each folder is
// looked through once per process; failures are ignored (they only leave a
// stale file where it was).
void removeStale(const std::string& folder);

// Remembers a path for the signal handlers (installed on first use, for each of
// SIGINT, SIGTERM and SIGHUP whose handling the program left at its default).
// Returns a slot for forget(), or -1 when every slot is taken; such a file is
// then only removed by a later run.
int remember(const char* path) noexcept;
void forget(int slot) noexcept;

// Brackets the creation of a temporary file and its remember(): while one
// exists, this thread takes none of those signals, and a handler running on
// another thread waits for it before it removes the remembered files. So a
// file is never created behind the handler's back, and once a signal has
// arrived none is created at all: stopped() says so, and the caller must then
// create nothing.
class Creation {
  public:
    Creation() noexcept;
    ~Creation();
    Creation(const Creation&) = delete;
    Creation& operator=(const Creation&) = delete;
    bool stopped() const noexcept;

  private:
    sigset_t before_; // the thread's signal mask
};

// True once a signal handler has begun removing files: the process is ending,
// and remembered paths must stay readable until it has.
bool ending() noexcept;

} // namespace graphics::tempfiles
