// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/graphics/TempFiles.h"

#include "engine/graphics/FileIo.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace graphics::tempfiles {

namespace {

// Enough for a batch that keeps many files open before renaming them together.
constexpr std::size_t kSlots = 4096;
std::array<std::atomic<const char*>, kSlots> slots{};
std::atomic<bool> signalled{false};
std::atomic<int> creating{0}; // creations between Creation's start and end

const sigset_t& endingSignals()
{
    static const sigset_t set = [] {
        sigset_t s;
        sigemptyset(&s);
        for (int signal : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&s, signal);
        return s;
    }();
    return set;
}

// Async-signal-safe: clock_gettime, sched_yield, unlink, signal, raise.
void removeRemembered(int signal)
{
    // Set before looking at the creations: a writer that starts one after
    // this sees it and creates nothing (both are sequentially consistent).
    signalled.store(true);
    // Writers in the middle of a creation have these signals blocked, so they
    // run on other threads; wait for them to remember their file. Bounded, in
    // case one hangs in the file system.
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    while (creating.load() != 0) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec - start.tv_sec >= 2)
            break;
        ::sched_yield();
    }
    for (auto& slot : slots)
        if (const char* path = slot.load())
            ::unlink(path);
    // The default action then ends the program as the signal asked.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void installHandlers()
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
            (current.sa_flags & SA_SIGINFO) != 0)
            continue; // the program handles or ignores it itself (nohup ignores SIGHUP)
        struct sigaction ours {};
        ours.sa_handler = removeRemembered;
        sigfillset(&ours.sa_mask);
        ::sigaction(signal, &ours, nullptr);
    }
}

bool endsWith(std::string_view s, std::string_view tail)
{
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Takes the file's lock without waiting; removes it only when the name still
// leads to the file that was locked.
void removeIfUnheld(int folderFd, const char* name)
{
    fileio::FileDescriptor fd(::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (!fd.valid() || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
        return;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return; // a running writer holds it
    struct stat named {};
    if (::fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino)
        ::unlinkat(folderFd, name, 0);
}

} // namespace

std::string templateFor(const std::string& folder, std::string_view targetName)
{
    // NAME_MAX is 255 bytes; keep room for the dot, ".XXXXXX" and the suffix,
    // and cut between UTF-8 characters where the name is UTF-8. A name that is
    // not (Latin-1 bytes) is cut at the limit all the same: the kept part must
    // never be empty, or the file would not be recognised as ours.
    constexpr std::size_t kMaxKept = 200;
    const auto continues = [&](std::size_t at) {
        return at < targetName.size() && (static_cast<unsigned char>(targetName[at]) & 0xC0) == 0x80;
    };
    const std::size_t limit = std::min(targetName.size(), kMaxKept);
    std::size_t kept = limit;
    while (kept > 0 && limit - kept < 3 && continues(kept))
        --kept;
    if (kept == 0 || continues(kept))
        kept = limit;
    if (kept == 0)
        return folder + "/._.XXXXXX" + std::string(kSuffix);
    std::string t = folder + "/.";
    t += targetName.substr(0, kept);
    t += ".XXXXXX";
    t += kSuffix;
    return t;
}

bool isTempFileName(std::string_view name)
{
    // "." + at least one character + ".XXXXXX" + suffix; also "." + ".XXXXXX" +
    // suffix, which earlier versions made for names that were cut to nothing.
    return name.size() >= 1 + 7 + kSuffix.size() && name[0] == '.' && endsWith(name, kSuffix) &&
           name[name.size() - kSuffix.size() - 7] == '.' && name != "." && name != "..";
}

void removeStale(const std::string& folder)
{
    static std::mutex mutex;
    static std::set<std::string> done;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!done.insert(folder).second)
            return;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir))
        if (isTempFileName(entry->d_name))
            removeIfUnheld(::dirfd(dir), entry->d_name);
    ::closedir(dir);
}

static void installHandlersOnce() noexcept
{
    static std::once_flag installed;
    try {
        std::call_once(installed, installHandlers);
    } catch (...) {
    }
}

int remember(const char* path) noexcept
{
    installHandlersOnce();
    for (std::size_t i = 0; i < kSlots; ++i) {
        const char* expected = nullptr;
        if (slots[i].compare_exchange_strong(expected, path))
            return static_cast<int>(i);
    }
    return -1;
}

void forget(int slot) noexcept
{
    if (slot >= 0)
        slots[static_cast<std::size_t>(slot)].store(nullptr);
}

bool ending() noexcept
{
    return signalled.load();
}

Creation::Creation() noexcept
{
    // Before the first file exists: a signal that came between its creation
    // and the handlers would end the program with the file left behind.
    installHandlersOnce();
    ::pthread_sigmask(SIG_BLOCK, &endingSignals(), &before_);
    creating.fetch_add(1);
}

Creation::~Creation()
{
    creating.fetch_sub(1);
    ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

bool Creation::stopped() const noexcept
{
    return signalled.load();
}

} // namespace graphics::tempfiles
