// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/graphics/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace graphics::fileio {

namespace {

// Moves the first count bytes of the pending pieces out of the way.
void consume(std::vector<iovec>& pending, std::size_t& first, std::size_t count)
{
    while (count > 0 && first < pending.size()) {
        iovec& v = pending[first];
        const std::size_t step = std::min(count, v.iov_len);
        v.iov_base = static_cast<std::uint8_t*>(v.iov_base) + step;
        v.iov_len -= step;
        count -= step;
        if (v.iov_len == 0)
            ++first;
    }
    while (first < pending.size() && pending[first].iov_len == 0)
        ++first;
}

std::vector<iovec> toIovecs(std::span<const Piece> pieces)
{
    std::vector<iovec> v;
    v.reserve(pieces.size());
    for (const Piece& p : pieces)
        if (p.size > 0)
            v.push_back({p.data, p.size});
    return v;
}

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
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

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
        if (put <= 0)
            return false;
        written += static_cast<std::uint64_t>(put);
        consume(pending, first, static_cast<std::size_t>(put));
        if (progress)
            progress(written);
    }
    return true;
}

} // namespace graphics::fileio
