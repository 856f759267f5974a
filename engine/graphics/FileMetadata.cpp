// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/graphics/FileMetadata.h"

#include "engine/graphics/Errors.h"
#include "engine/graphics/FileIo.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace graphics {

namespace {

// Where the attributes are read from: the open file, or its path without
// following a link.
struct Source {
    int fd;
    const std::string& path;

    ssize_t list(char* names, std::size_t size) const
    {
        return fd >= 0 ? ::flistxattr(fd, names, size) : ::llistxattr(path.c_str(), names, size);
    }
    ssize_t get(const char* name, void* value, std::size_t size) const
    {
        return fd >= 0 ? ::fgetxattr(fd, name, value, size) : ::lgetxattr(path.c_str(), name, value, size);
    }
};

std::vector<char> listAttributes(const Source& from)
{
    for (;;) {
        const ssize_t size = from.list(nullptr, 0);
        if (size <= 0)
            return {};
        std::vector<char> names(static_cast<std::size_t>(size));
        const ssize_t got = from.list(names.data(), names.size());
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
void copyAttributes(const Source& from, int toFd)
{
    const std::vector<char> names = listAttributes(from);
    std::vector<char> value;
    for (std::size_t at = 0; at < names.size();) {
        const char* name = names.data() + at;
        at += std::strlen(name) + 1;
        const ssize_t size = from.get(name, nullptr, 0);
        if (size < 0)
            continue;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = from.get(name, value.data(), value.size());
        if (got >= 0)
            (void)::fsetxattr(toFd, name, value.data(), static_cast<std::size_t>(got), 0);
    }
}

std::string userName(uid_t uid)
{
    std::array<char, 4096> buffer{};
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
        return found->pw_name;
    return std::to_string(uid);
}

std::string groupName(gid_t gid)
{
    std::array<char, 4096> buffer{};
    group entry{};
    group* found = nullptr;
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
        return found->gr_name;
    return std::to_string(gid);
}

std::string ownerText(uid_t uid, gid_t gid)
{
    return userName(uid) + ":" + groupName(gid);
}

// The inode flags a user may give a file of their own, with chattr's letters.
// Left out: i and a (a file with them cannot be replaced at all), and what the
// file system decides itself (extents, inline data, encryption, verity).
struct Flag {
    int bit;
    char letter;
};
constexpr Flag kKeptFlags[] = {
    {FS_SECRM_FL, 's'},   {FS_UNRM_FL, 'u'},  {FS_SYNC_FL, 'S'},        {FS_NODUMP_FL, 'd'},
    {FS_NOATIME_FL, 'A'}, {FS_COMPR_FL, 'c'}, {FS_NOCOW_FL, 'C'},       {FS_JOURNAL_DATA_FL, 'j'},
    {FS_NOTAIL_FL, 't'},  {FS_NOCOMP_FL, 'm'},
};

int keptMask()
{
    int mask = 0;
    for (const Flag& f : kKeptFlags)
        mask |= f.bit;
    return mask;
}

std::string lettersOf(int flags)
{
    std::string letters;
    for (const Flag& f : kKeptFlags)
        if ((flags & f.bit) != 0)
            letters += f.letter;
    return letters;
}

// Sets the flags now, on the empty file (C takes effect only there). Returns
// the flags that did not take.
int copyFlags(const Source& from, int toFd)
{
    fileio::FileDescriptor opened;
    int fd = from.fd;
    if (fd < 0) {
        opened = fileio::FileDescriptor(
            ::open(from.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        fd = opened.get();
    }
    int flags = 0;
    if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
        return 0; // no flags to speak of (a file system without them)
    const int wanted = flags & keptMask();
    if (wanted == 0)
        return 0;
    int own = 0;
    if (::ioctl(toFd, FS_IOC_GETFLAGS, &own) != 0)
        return wanted;
    int set = (own & ~keptMask()) | wanted;
    if (::ioctl(toFd, FS_IOC_SETFLAGS, &set) != 0) {
        // One refused flag (j needs a capability) fails the whole call: set
        // those that the file system and the user's rights allow one by one.
        for (const Flag& f : kKeptFlags) {
            if ((wanted & f.bit) == 0 || ::ioctl(toFd, FS_IOC_GETFLAGS, &own) != 0)
                continue;
            int one = own | f.bit;
            (void)::ioctl(toFd, FS_IOC_SETFLAGS, &one);
        }
    }
    int got = 0;
    if (::ioctl(toFd, FS_IOC_GETFLAGS, &got) != 0)
        return wanted;
    return wanted & ~got;
}

} // namespace

std::vector<Message> carryMetadata(const struct stat& st, int fromFd, const std::string& fromPath, int to,
                                   const std::string& shownPath)
{
    std::vector<Message> warnings;
    const Source from{fromFd, fromPath};
    // Same owner where allowed (root, or a group the user belongs to); the
    // attributes next, since a change of owner clears file capabilities; the
    // bits last, since a change of owner may clear set-id bits.
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
        if (::fchown(to, st.st_uid, st.st_gid) != 0)
            (void)::fchown(to, static_cast<uid_t>(-1), st.st_gid);
        struct stat now {};
        if (::fstat(to, &now) == 0 && (now.st_uid != st.st_uid || now.st_gid != st.st_gid))
            warnings.push_back({ErrorCode::OwnerNotKept,
                                {shownPath, ownerText(st.st_uid, st.st_gid), ownerText(now.st_uid, now.st_gid)}});
    }
    copyAttributes(from, to);
    if (const int lost = copyFlags(from, to); lost != 0)
        warnings.push_back({ErrorCode::FlagsNotKept, {shownPath, lettersOf(lost)}});
    if (::fchmod(to, st.st_mode & 07777) != 0)
        throw EFCreateError(shownPath, errno);
    return warnings;
}

mode_t newFileMode()
{
    // Read without changing the process's umask: another thread may be
    // creating files at the same moment.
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

} // namespace graphics
