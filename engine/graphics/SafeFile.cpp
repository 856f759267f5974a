#include "engine/graphics/SafeFile.h"

#include "engine/graphics/Errors.h"
#include "engine/graphics/FileIo.h"
#include "engine/graphics/PixelMemory.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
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
            throw EFCreateError(path);
        std::string target(buffer.data(), static_cast<std::size_t>(n));
        current = (!target.empty() && target[0] == '/') ? target : folderOf(current) + "/" + target;
    }
    throw EFCreateError(path); // a loop of links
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

// A temporary file beside the target that is removed unless committed.
class TempFile {
  public:
    explicit TempFile(const std::string& folder, const std::string& name)
        : path_(folder + "/." + name + ".XXXXXX"), fd_(::mkostemp(path_.data(), O_CLOEXEC))
    {
        if (!fd_.valid())
            path_.clear();
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile()
    {
        fd_.close();
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    bool valid() const { return fd_.valid(); }
    int fd() const { return fd_.get(); }
    bool close() { return fd_.close(); }
    const std::string& path() const { return path_; }
    void committed() { path_.clear(); }

  private:
    std::string path_;
    FileDescriptor fd_;
};

void syncFolder(const std::string& folder)
{
    // The new name is in place whatever happens here; this only makes the
    // rename durable, and some file systems cannot sync a folder.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
}

} // namespace

void replaceFile(const std::string& path, std::span<const std::span<const std::uint8_t>> pieces)
{
    if (path.empty())
        throw EFCreateError(path);
    const std::string target = resolveLinks(path);
    const std::string folder = folderOf(target);

    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT)
        throw EFCreateError(path);
    // Asked with the effective ids, the ones the writes below will be made with.
    if (exists && (!S_ISREG(st.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0))
        throw EFCreateError(path);
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        throw EFCreateError(path);

    TempFile temp(folder, fileNameOf(target));
    if (!temp.valid())
        throw EFCreateError(path);
    if (exists) {
        // Same owner where allowed (root, or a group the user belongs to); the
        // bits afterwards, since a change of owner may clear set-id bits.
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
            if (::fchown(temp.fd(), st.st_uid, st.st_gid) != 0)
                (void)::fchown(temp.fd(), static_cast<uid_t>(-1), st.st_gid);
        }
        if (::fchmod(temp.fd(), st.st_mode & 07777) != 0)
            throw EFCreateError(path);
    } else if (::fchmod(temp.fd(), newFileMode()) != 0) {
        throw EFCreateError(path);
    }

    std::vector<Piece> list;
    list.reserve(pieces.size());
    for (const auto& p : pieces)
        list.push_back({const_cast<std::uint8_t*>(p.data()), p.size()});
    if (!fileio::writeFully(temp.fd(), list, WriteBack(temp.fd())) || ::fsync(temp.fd()) != 0 || !temp.close())
        throw EFCreateError(path);
    if (::rename(temp.path().c_str(), target.c_str()) != 0)
        throw EFCreateError(path);
    temp.committed();
    syncFolder(folder);
}

void replaceFile(const std::string& path, std::span<const std::uint8_t> bytes)
{
    const std::span<const std::uint8_t> one[] = {bytes};
    replaceFile(path, std::span<const std::span<const std::uint8_t>>(one));
}

std::vector<std::uint8_t> readWholeFile(const std::string& path)
{
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode))
        throw EFOpenError(path);
    std::vector<std::uint8_t> bytes;
    std::size_t size = 0;
    std::size_t capacity = S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) + 1 : 1u << 16;
    for (;;) {
        // One more byte than the file's size shows, so that the end is seen in one read.
        if (bytes.capacity() < capacity) {
            bytes.reserve(capacity);
            adviseHugePages(bytes.data(), bytes.capacity());
        }
        bytes.resize(std::max(capacity, size + 1));
        const ssize_t got = ::read(fd.get(), bytes.data() + size, bytes.size() - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw EFOpenError(path);
        if (got == 0)
            break;
        size += static_cast<std::size_t>(got);
        if (size == bytes.size())
            capacity = bytes.size() * 2;
    }
    bytes.resize(size);
    return bytes;
}

} // namespace graphics
