// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/graphics/SafeFile.h"

#include "engine/graphics/Errors.h"
#include "engine/graphics/ReadFile.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace graphics {

using fileio::FileDescriptor;

namespace {

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool sameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The kernel's protected_symlinks rule, applied whether or not the system
// turned it on: in a sticky folder that everyone may write to, a link is
// followed only when it belongs to the user or to the folder's owner. Others
// there may be planted by anyone, to lead a writer to a file of the victim.
bool mayFollow(const struct stat& link, const std::string& linkPath)
{
    struct stat folder {};
    if (::stat(folderOf(linkPath).c_str(), &folder) != 0)
        return false;
    const bool open = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !open || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

} // namespace

FileIdentity FileIdentity::of(const struct stat& st)
{
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

bool FileIdentity::sameFile(const struct stat& st) const
{
    return st.st_dev == device && st.st_ino == inode;
}

bool FileIdentity::sameState(const struct stat& st) const
{
    return sameFile(st) && st.st_size == size && sameTime(st.st_mtim, modified) && sameTime(st.st_ctim, changed);
}

struct LockedTarget::State {
    std::string requested;
    std::string target;
    std::string folder;
    Links links = Links::FollowToTarget;
    bool exists = false;
    struct stat st {};
    FileDescriptor fd; // locked (FollowToTarget); -1 when there is no file or no right to read it

    [[noreturn]] void fail(int error) const { throw EFCreateError(requested, error); }
    [[noreturn]] void fail(Message cause, int error = 0) const { throw EFCreateError(requested, std::move(cause), error); }

    // Follows the links of the path to the file it shows, so that the link
    // itself is kept. A dangling link gives the path it points to.
    std::string resolveLinks() const
    {
        std::string current = requested;
        for (int depth = 0; depth < 40; ++depth) {
            struct stat link {};
            if (::lstat(current.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
                return current;
            if (!mayFollow(link, current))
                fail({ErrorCode::ProtectedLink, {}}, EACCES);
            std::vector<char> buffer(static_cast<std::size_t>(link.st_size > 0 ? link.st_size : PATH_MAX) + 1);
            const ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size());
            if (n < 0 || static_cast<std::size_t>(n) >= buffer.size())
                fail(errno);
            std::string to(buffer.data(), static_cast<std::size_t>(n));
            current = (!to.empty() && to[0] == '/') ? to : folderOf(current) + "/" + to;
        }
        fail(ELOOP);
    }

    void refuseKind(const struct stat& found) const
    {
        if (S_ISDIR(found.st_mode))
            fail(EISDIR);
        if (!S_ISREG(found.st_mode))
            fail(notRegularFile(found));
    }

    // Waits, bounded, for the flock; another run of ours holds it until it has
    // replaced the file.
    void lock(std::chrono::milliseconds wait) const
    {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        auto pause = std::chrono::milliseconds(1);
        while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR)
                fail(errno);
            if (std::chrono::steady_clock::now() >= deadline)
                fail({ErrorCode::InUse, {}}, EWOULDBLOCK);
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds(50));
        }
    }

    void openAndLock(std::chrono::milliseconds wait)
    {
        for (;;) {
            struct stat named {};
            if (::lstat(target.c_str(), &named) != 0) {
                if (errno == ENOENT)
                    return; // a new file
                fail(errno);
            }
            refuseKind(named);
            fd = FileDescriptor(::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
            if (!fd.valid()) {
                if (errno == ENOENT)
                    continue; // gone meanwhile: look again
                if (errno != EACCES)
                    fail(errno);
                // Writable but not readable: replaced without a lock, as no
                // run of ours can have read it either.
                exists = true;
                st = named;
                return;
            }
            if (::fstat(fd.get(), &st) != 0)
                fail(errno);
            refuseKind(st);
            lock(wait);
            // The run we waited for has replaced the file: the name leads to
            // its new one, which is the one to read and lock.
            struct stat now {};
            if (::lstat(target.c_str(), &now) == 0 && FileIdentity::of(st).sameFile(now)) {
                if (::fstat(fd.get(), &st) != 0)
                    fail(errno);
                exists = true;
                return;
            }
            fd.close();
        }
    }

    // An entry of a folder, replaced as it is: a link is no file to keep.
    void lookAtEntry()
    {
        struct stat entry {};
        if (::lstat(target.c_str(), &entry) != 0) {
            if (errno != ENOENT)
                fail(errno);
            return;
        }
        if (S_ISLNK(entry.st_mode))
            return;
        refuseKind(entry);
        exists = true;
        st = entry;
    }
};

LockedTarget::LockedTarget(const std::string& path, const ReplaceOptions& options) : state_(std::make_unique<State>())
{
    State& s = *state_;
    s.requested = path;
    s.links = options.links;
    if (path.empty())
        s.fail(ENOENT);
    s.target = s.links == Links::FollowToTarget ? s.resolveLinks() : path;
    s.folder = folderOf(s.target);
    if (s.links == Links::FollowToTarget)
        s.openAndLock(options.lockWait);
    else
        s.lookAtEntry();

    // No write bit at all is read-only for everyone: root, who may write
    // anything, would otherwise overwrite a file its owner protected.
    if (s.exists && (s.st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        s.fail({ErrorCode::ReadOnly, {}}, EACCES);
    // Asked with the effective ids, the ones the writes will be made with.
    if (s.exists && ::faccessat(AT_FDCWD, s.target.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
        s.fail(errno);
    if (::faccessat(AT_FDCWD, s.folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        s.fail(errno);
}

LockedTarget::LockedTarget(LockedTarget&&) noexcept = default;
LockedTarget& LockedTarget::operator=(LockedTarget&&) noexcept = default;
LockedTarget::~LockedTarget() = default;

const std::string& LockedTarget::requested() const
{
    return state_->requested;
}

const std::string& LockedTarget::target() const
{
    return state_->target;
}

const std::string& LockedTarget::folder() const
{
    return state_->folder;
}

bool LockedTarget::exists() const
{
    return state_->exists;
}

int LockedTarget::fd() const
{
    return state_->fd.get();
}

const struct stat& LockedTarget::status() const
{
    return state_->st;
}

Links LockedTarget::links() const
{
    return state_->links;
}

bool LockedTarget::unchanged() const
{
    const State& s = *state_;
    if (s.links != Links::FollowToTarget)
        return true; // a new file: nothing of the old one was read
    const FileIdentity locked = FileIdentity::of(s.st);
    struct stat now {};
    if (::lstat(s.target.c_str(), &now) != 0)
        return !s.exists && errno == ENOENT;
    if (!s.exists || !locked.sameState(now))
        return false;
    // Written in place through another name or an open descriptor.
    return !s.fd.valid() || (::fstat(s.fd.get(), &now) == 0 && locked.sameState(now));
}

FileDescriptor LockedTarget::takeFd()
{
    State& s = *state_;
    if (s.fd.valid())
        return std::move(s.fd);
    if (!s.exists)
        return FileDescriptor();
    return FileDescriptor(::open(s.target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

} // namespace graphics
