// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/graphics/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace graphics::fileio {

namespace {

// Moves the first count bytes of the pending pieces out of the way.
void consume(std::vector<iovec>& pending, std::size_t& first, std::size_t count)
{
    // Advances past count bytes that were already transferred, shrinking a piece that was only
    // partly done. For example, with pieces of 10 and 20 bytes and count 15, the first piece is
    // used up and the second starts 5 bytes in with 15 bytes left.
    while (count > 0 && first < pending.size()) {
        iovec& v = pending[first];
        const std::size_t step = std::min(count, v.iov_len);
        v.iov_base = static_cast<std::uint8_t*>(v.iov_base) + step;
        v.iov_len -= step;
        count -= step;
        if (v.iov_len == 0)
            ++first;
    }
    // Leaves first at a piece that still has bytes, so the callers' loops end exactly when every
    // byte is done.
    while (first < pending.size() && pending[first].iov_len == 0)
        ++first;
}

// Zero-size pieces are dropped here, so an empty piece never keeps a caller's loop waiting for
// bytes.
std::vector<iovec> toIovecs(std::span<const Piece> pieces)
{
    std::vector<iovec> v;
    v.reserve(pieces.size());
    for (const Piece& p : pieces)
        if (p.size > 0)
            v.push_back({p.data, p.size});
    return v;
}

// A single preadv or writev call accepts at most IOV_MAX vectors, so a longer list is sent in
// several calls.
int batch(std::size_t remaining)
{
    return static_cast<int>(std::min<std::size_t>(remaining, IOV_MAX));
}

} // namespace

FileDescriptor::~FileDescriptor()
{
    if (fd_ >= 0)
        ::close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other) {
        // The descriptor this object already holds is closed first, so taking over other's
        // descriptor does not leak it.
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

// fd_ is cleared before ::close, so the destructor never closes the same number a second time,
// even when this close fails. An empty descriptor counts as success.
bool FileDescriptor::close()
{
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
}

bool readFullyAt(int fd, std::uint64_t offset, std::span<const Piece> pieces)
{
    std::vector<iovec> pending = toIovecs(pieces);
    std::size_t first = 0;
    while (first < pending.size()) {
        const ssize_t got =
            ::preadv(fd, pending.data() + first, batch(pending.size() - first), static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        // A read of zero bytes means the file ended before every piece was filled.
        if (got <= 0)
            return false;
        offset += static_cast<std::uint64_t>(got);
        consume(pending, first, static_cast<std::size_t>(got));
    }
    return true;
}

bool writeFully(int fd, std::span<const Piece> pieces, const std::function<void(std::uint64_t)>& progress)
{
    std::vector<iovec> pending = toIovecs(pieces);
    std::size_t first = 0;
    std::uint64_t written = 0;
    while (first < pending.size()) {
        const ssize_t put = ::writev(fd, pending.data() + first, batch(pending.size() - first));
        if (put < 0 && errno == EINTR)
            continue;
        // A write of zero bytes is also treated as failure, so the loop cannot spin without making
        // progress.
        if (put <= 0)
            return false;
        written += static_cast<std::uint64_t>(put);
        consume(pending, first, static_cast<std::size_t>(put));
        if (progress)
            progress(written);
    }
    return true;
}

bool copyFully(int from, std::uint64_t offset, std::uint64_t size, int to,
               const std::function<void(std::uint64_t)>& progress)
{
    std::uint64_t copied = 0;
    auto in = static_cast<off_t>(offset);
    bool inKernel = true;
    std::vector<std::uint8_t> buffer;
    while (copied < size) {
        // Each call moves at most 1 GiB.
        const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(size - copied, 1u << 30));
        ssize_t put = -1;
        if (inKernel) {
            // The kernel advances in. Passing nullptr for the output offset writes at to's current
            // position and moves that position forward.
            put = ::copy_file_range(from, &in, to, nullptr, step, 0);
            // These errors mean the kernel cannot copy between these two files. The rest of the
            // copy goes through the buffer, and the same step is tried again.
            if (put < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                inKernel = false;
                continue;
            }
        } else {
            // The buffered path moves at most 1 MiB per pass.
            buffer.resize(std::min<std::size_t>(step, 1u << 20));
            const Piece piece{buffer.data(), buffer.size()};
            if (!readFullyAt(from, static_cast<std::uint64_t>(in), {&piece, 1}))
                return false;
            if (!writeFully(to, {&piece, 1}))
                return false;
            put = static_cast<ssize_t>(buffer.size());
            in += put;
        }
        if (put < 0 && errno == EINTR)
            continue;
        // A result of zero from copy_file_range means the source ended before size bytes were
        // copied.
        if (put <= 0)
            return false;
        copied += static_cast<std::uint64_t>(put);
        if (progress)
            progress(copied);
    }
    return true;
}

} // namespace graphics::fileio
