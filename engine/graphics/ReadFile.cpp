// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/graphics/ReadFile.h"

#include "engine/graphics/Errors.h"
#include "engine/graphics/PixelMemory.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace graphics {

using fileio::FileDescriptor;

Message notRegularFile(const struct stat& st)
{
    ErrorCode kind = ErrorCode::KindOther;
    // Each non-regular kind gets its own code for the message; anything not recognised stays
    // KindOther.
    if (S_ISFIFO(st.st_mode))
        kind = ErrorCode::KindFifo;
    else if (S_ISCHR(st.st_mode))
        kind = ErrorCode::KindCharacterDevice;
    else if (S_ISBLK(st.st_mode))
        kind = ErrorCode::KindBlockDevice;
    else if (S_ISSOCK(st.st_mode))
        kind = ErrorCode::KindSocket;
    return {ErrorCode::NotRegularFile, {textOf({kind, {}})}};
}

FileDescriptor openRegularFile(const std::string& path, struct stat& st)
{
    // O_NONBLOCK keeps open from waiting on a FIFO with no writer; O_NOCTTY keeps a terminal from
    // becoming the controlling terminal.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid())
        throw EFOpenError(path, errno);
    // The checks use fstat on the open descriptor, not the path, so they describe the very file
    // that will be read.
    if (::fstat(fd.get(), &st) != 0)
        throw EFOpenError(path, errno);
    if (S_ISDIR(st.st_mode))
        throw EFOpenError(path, EISDIR);
    // ENODEV goes with the message that names which kind of file it was.
    if (!S_ISREG(st.st_mode))
        throw EFOpenError(path, notRegularFile(st), ENODEV);
    // Regular files never block, but a file system may still honour the flag.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    // The flag is cleared so that later reads wait for data instead of failing with EAGAIN; a
    // failure of either fcntl is reported with errno.
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        throw EFOpenError(path, errno);
    return fd;
}

std::vector<std::uint8_t> readWholeFile(const std::string& path, std::uint64_t maxBytes)
{
    struct stat st {};
    // The descriptor stays open until return and closes after the read.
    const FileDescriptor fd = openRegularFile(path, st);
    return readWholeFile(fd.get(), path, maxBytes);
}

std::vector<std::uint8_t> readHead(int fd, std::size_t size)
{
    std::vector<std::uint8_t> head(size);
    std::size_t got = 0;
    while (got < size) {
        // pread at an explicit offset leaves the file position alone; EINTR retries, while an
        // error or end of file stops and the buffer shrinks to what arrived, e.g. 100 asked of a
        // 40-byte file gives 40.
        const ssize_t n = ::pread(fd, head.data() + got, size - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    head.resize(got);
    return head;
}

std::vector<std::uint8_t> readWholeFile(int fd, const std::string& path, std::uint64_t maxBytes)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw EFOpenError(path, errno);
    const auto size = static_cast<std::uint64_t>(st.st_size);
    // Compared before allocating, so an oversized file costs no memory.
    if (size > maxBytes)
        throw EOutOfResources();
    std::vector<std::uint8_t> bytes;
    // Reserve, advise, then resize: resize zero-fills and so touches the pages, and advice given
    // after that would come too late for huge pages.
    bytes.reserve(static_cast<std::size_t>(size));
    adviseHugePages(bytes.data(), bytes.capacity()); // before the first touch
    bytes.resize(static_cast<std::size_t>(size));
    const fileio::Piece piece{bytes.data(), bytes.size()};
    // The size is the one fstat gave; a file that shrinks meanwhile reads short
    // and is refused, one that grows is read as it was.
    if (!fileio::readFullyAt(fd, 0, {&piece, 1}))
        throw EFOpenError(path, errno);
    return bytes;
}

std::vector<std::uint8_t> readCheckedFile(const std::string& path, std::size_t headBytes, const HeadCheck& checkHead,
                                          std::uint64_t maxBytes)
{
    struct stat st {};
    const FileDescriptor fd = openRegularFile(path, st);
    const auto size = static_cast<std::uint64_t>(st.st_size);
    // The head is at most the file's size: a 10-byte file with headBytes 64 gives a 10-byte head.
    std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(size, headBytes)));
    const fileio::Piece headPiece{head.data(), head.size()};
    if (!fileio::readFullyAt(fd.get(), 0, {&headPiece, 1}))
        throw EFOpenError(path, errno);
    // checkHead runs before the size limit, so a file of the wrong kind is refused for its
    // content, not for its size.
    checkHead(head);
    if (size > maxBytes)
        throw EOutOfResources();
    // A file no longer than the head has already been read whole.
    if (size == head.size())
        return head;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    adviseHugePages(bytes.data(), bytes.capacity()); // before the first touch
    bytes.resize(static_cast<std::size_t>(size));
    // The head is copied in and the read resumes at its end, so its bytes are read only once.
    std::copy(head.begin(), head.end(), bytes.begin());
    const fileio::Piece rest{bytes.data() + head.size(), bytes.size() - head.size()};
    if (!fileio::readFullyAt(fd.get(), head.size(), {&rest, 1}))
        throw EFOpenError(path, errno);
    return bytes;
}

} // namespace graphics
