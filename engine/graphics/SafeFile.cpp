// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/graphics/SafeFile.h"

#include "engine/graphics/Errors.h"
#include "engine/graphics/FileIo.h"
#include "engine/graphics/TempFiles.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace graphics {

using fileio::FileDescriptor;
using fileio::Piece;

namespace {

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links to the file whose content the path shows, so that the
// link itself is kept. A dangling link gives the path it points to.
std::string resolveLinks(const std::string& path)
{
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size());
        if (n < 0 || static_cast<std::size_t>(n) >= buffer.size())
            throw EFCreateError(path, errno);
        std::string target(buffer.data(), static_cast<std::size_t>(n));
        current = (!target.empty() && target[0] == '/') ? target : folderOf(current) + "/" + target;
    }
    throw EFCreateError(path, ELOOP);
}

// The permission bits a new file gets, read without changing the process's
// umask (another thread may be creating files at the same moment).
mode_t newFileMode()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "Umask:") {
            unsigned mask = 022;
            status >> std::oct >> mask;
            return static_cast<mode_t>(0666 & ~mask);
        }
        status.ignore(1 << 16, '\n');
    }
    return 0644;
}

// Starts writing back what was written so far, so that the closing fsync has
// less left to wait for.
class WriteBack {
  public:
    explicit WriteBack(int fd) : fd_(fd) {}
    void operator()(std::uint64_t written)
    {
        constexpr std::uint64_t kStep = 8u << 20;
        if (written - started_ >= kStep) {
            ::sync_file_range(fd_, static_cast<off_t>(started_), static_cast<off_t>(written - started_),
                              SYNC_FILE_RANGE_WRITE);
            started_ = written;
        }
    }

  private:
    int fd_;
    std::uint64_t started_ = 0;
};

std::vector<char> listAttributes(const std::string& file)
{
    for (;;) {
        const ssize_t size = ::listxattr(file.c_str(), nullptr, 0);
        if (size <= 0)
            return {};
        std::vector<char> names(static_cast<std::size_t>(size));
        const ssize_t got = ::listxattr(file.c_str(), names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            return names;
        }
        if (errno != ERANGE) // ERANGE: a name was added meanwhile
            return {};
    }
}

// Copies every extended attribute the user may read and set. Namespaces the
// user has no right to (trusted.*, some security.*) and file systems without
// attributes are passed over: the content matters more than they do.
void copyAttributes(const std::string& from, int toFd)
{
    const std::vector<char> names = listAttributes(from);
    std::vector<char> value;
    for (std::size_t at = 0; at < names.size();) {
        const char* name = names.data() + at;
        at += std::strlen(name) + 1;
        const ssize_t size = ::getxattr(from.c_str(), name, nullptr, 0);
        if (size < 0)
            continue;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::getxattr(from.c_str(), name, value.data(), value.size());
        if (got >= 0)
            (void)::fsetxattr(toFd, name, value.data(), static_cast<std::size_t>(got), 0);
    }
}

} // namespace

struct TempFile::State {
    std::string requested; // the path as given, for messages
    std::string target;
    std::string folder;
    std::string path;
    FileDescriptor fd;
    nlink_t targetLinks = 0;
    // A copy of path for the signal handlers, kept apart so that it can outlive
    // this object while a handler may still be reading it.
    std::unique_ptr<char[]> remembered;
    int slot = -1;
    bool done = false;

    // Removes the file (unless it replaced its target) before the lock goes.
    ~State()
    {
        if (!done && !path.empty())
            ::unlink(path.c_str());
        forget();
    }

    [[noreturn]] void fail(int error) const { throw EFCreateError(requested, error); }
    void create();
    void carryMetadata(const struct stat& st);

    void remember()
    {
        remembered = std::make_unique<char[]>(path.size() + 1);
        std::memcpy(remembered.get(), path.c_str(), path.size() + 1);
        slot = tempfiles::remember(remembered.get());
    }
    void forget()
    {
        tempfiles::forget(slot);
        slot = -1;
        if (tempfiles::ending()) // the process is ending; a handler may be reading it
            (void)remembered.release();
        remembered.reset();
    }
};

void TempFile::State::create()
{
    const std::string pattern = tempfiles::templateFor(folder, fileNameOf(target));
    for (;;) {
        path = pattern;
        fd = FileDescriptor(::mkostemps(path.data(), static_cast<int>(tempfiles::kSuffix.size()), O_CLOEXEC));
        if (!fd.valid()) {
            path.clear();
            fail(errno);
        }
        remember();
        // Another run's cleanup may have taken the file between its creation
        // and the lock; then it is gone and a new one is made.
        struct stat st {};
        if (::flock(fd.get(), LOCK_EX) != 0)
            fail(errno);
        if (::fstat(fd.get(), &st) != 0)
            fail(errno);
        if (st.st_nlink > 0)
            return;
        forget();
    }
}

void TempFile::State::carryMetadata(const struct stat& st)
{
    // Same owner where allowed (root, or a group the user belongs to); the
    // attributes next, since a change of owner clears file capabilities; the
    // bits last, since a change of owner may clear set-id bits.
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
        if (::fchown(fd.get(), st.st_uid, st.st_gid) != 0)
            (void)::fchown(fd.get(), static_cast<uid_t>(-1), st.st_gid);
    }
    copyAttributes(target, fd.get());
    if (::fchmod(fd.get(), st.st_mode & 07777) != 0)
        fail(errno);
}

TempFile::TempFile(const std::string& path) : state_(std::make_unique<State>())
{
    State& s = *state_;
    s.requested = path;
    if (path.empty())
        s.fail(ENOENT);
    s.target = resolveLinks(path);
    s.folder = folderOf(s.target);

    struct stat st {};
    const bool exists = ::stat(s.target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT)
        s.fail(errno);
    if (exists && !S_ISREG(st.st_mode))
        s.fail(S_ISDIR(st.st_mode) ? EISDIR : ENODEV);
    // No write bit at all is read-only for everyone: root, who may write
    // anything, would otherwise overwrite a file its owner protected.
    if (exists && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        s.fail(EACCES);
    // Asked with the effective ids, the ones the writes below will be made with.
    if (exists && ::faccessat(AT_FDCWD, s.target.c_str(), W_OK, AT_EACCESS) != 0)
        s.fail(errno);
    if (::faccessat(AT_FDCWD, s.folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        s.fail(errno);

    tempfiles::removeStale(s.folder);
    s.create();
    if (exists) {
        s.targetLinks = st.st_nlink;
        s.carryMetadata(st);
    } else if (::fchmod(s.fd.get(), newFileMode()) != 0) {
        s.fail(errno);
    }
}

TempFile::TempFile(TempFile&&) noexcept = default;
TempFile& TempFile::operator=(TempFile&&) noexcept = default;
TempFile::~TempFile() = default;

int TempFile::fd() const
{
    return state_->fd.get();
}

const std::string& TempFile::path() const
{
    return state_->path;
}

const std::string& TempFile::target() const
{
    return state_->target;
}

const std::string& TempFile::folder() const
{
    return state_->folder;
}

nlink_t TempFile::targetLinks() const
{
    return state_->targetLinks;
}

void TempFile::write(std::span<const std::span<const std::uint8_t>> pieces)
{
    std::vector<Piece> list;
    list.reserve(pieces.size());
    for (const auto& p : pieces)
        list.push_back({const_cast<std::uint8_t*>(p.data()), p.size()});
    errno = 0;
    if (!fileio::writeFully(fd(), list, WriteBack(fd())))
        state_->fail(errno != 0 ? errno : ENOSPC);
}

void TempFile::sync()
{
    if (::fsync(fd()) != 0)
        state_->fail(errno);
}

void TempFile::replaceTarget()
{
    State& s = *state_;
    // Renamed while the lock is held: another run's cleanup never sees an
    // unlocked temporary file of ours.
    if (::rename(s.path.c_str(), s.target.c_str()) != 0)
        s.fail(errno);
    s.done = true;
    s.forget();
    s.fd.close();
}

void syncFolder(const std::string& folder)
{
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
}

void replaceFile(const std::string& path, std::span<const std::span<const std::uint8_t>> pieces)
{
    TempFile temp(path);
    temp.write(pieces);
    temp.sync();
    temp.replaceTarget();
    syncFolder(temp.folder());
}

void replaceFile(const std::string& path, std::span<const std::uint8_t> bytes)
{
    const std::span<const std::uint8_t> one[] = {bytes};
    replaceFile(path, std::span<const std::span<const std::uint8_t>>(one));
}

} // namespace graphics
