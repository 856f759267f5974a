// SPDX-License-Identifier: GPL-2.0-or-later
// Preloaded into the child batch run: counts the writes that land in files of
// one folder and, on the chosen one, writes half of it and kills the process,
// so the run dies in the very middle of writing a file.
//   KILL_ON_WRITE_FOLDER  folder whose files count (with a trailing "/")
//   KILL_ON_WRITE_AT      1-based number of the write to cut; 0 counts only
// On a normal exit the count goes to stderr as "writes N".

#include <dlfcn.h>
#include <signal.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

long writes = 0;

bool inWatchedFolder(int fd)
{
    const char* folder = std::getenv("KILL_ON_WRITE_FOLDER");
    if (folder == nullptr) {
        return false;
    }
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0) {
        return false;
    }
    return std::strncmp(target, folder, std::strlen(folder)) == 0;
}

// True when this write is the one to cut short.
bool countWrite(int fd)
{
    if (!inWatchedFolder(fd)) {
        return false;
    }
    ++writes;
    const char* at = std::getenv("KILL_ON_WRITE_AT");
    return at != nullptr && std::atol(at) == writes;
}

template <class F>
F next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

using WriteFn = ssize_t (*)(int, const void*, size_t);

[[noreturn]] void cutShort(int fd, const void* data, size_t size)
{
    static const auto realWrite = next<WriteFn>("write");
    if (size > 1) {
        (void)realWrite(fd, data, size / 2);
    }
    ::kill(::getpid(), SIGKILL);
    std::abort();
}

struct Report {
    ~Report() { std::fprintf(stderr, "writes %ld\n", writes); }
} report;

} // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size)
{
    static const auto real = next<WriteFn>("write");
    if (countWrite(fd)) {
        cutShort(fd, data, size);
    }
    return real(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset)
{
    using Fn = ssize_t (*)(int, const void*, size_t, off_t);
    static const auto real = next<Fn>("pwrite");
    if (countWrite(fd)) {
        (void)::lseek(fd, offset, SEEK_SET);
        cutShort(fd, data, size);
    }
    return real(fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset)
{
    return pwrite(fd, data, size, offset);
}

ssize_t writev(int fd, const struct iovec* iov, int count)
{
    using Fn = ssize_t (*)(int, const struct iovec*, int);
    static const auto real = next<Fn>("writev");
    if (countWrite(fd) && count > 0) {
        cutShort(fd, iov[0].iov_base, iov[0].iov_len);
    }
    return real(fd, iov, count);
}

} // extern "C"
