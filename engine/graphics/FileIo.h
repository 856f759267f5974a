// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Thin, checked wrappers over POSIX file calls used by the codec and by safe
// file replacement. They report failure by return value (errno set) so that
// callers raise the error that names their own path.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace graphics::fileio {

// Closes the descriptor it owns.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    ~FileDescriptor();
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports whether close succeeded.
    bool close();
    // Gives up the descriptor without closing it.
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

// One piece of a gathered read or write.
struct Piece {
    std::uint8_t* data;
    std::size_t size;
};

// Reads exactly the pieces' total from offset onwards, piece after piece.
// False on an error or when the file ends first.
bool readFullyAt(int fd, std::uint64_t offset, std::span<const Piece> pieces);

// Writes every piece in order at the current position, retrying short writes.
// Calls progress(bytesSoFar) after each system call. False on an error.
bool writeFully(int fd, std::span<const Piece> pieces, const std::function<void(std::uint64_t)>& progress = {});

// Appends size bytes of the file from, read from offset on, at to's current
// position: inside the kernel where the file systems allow it, else through a
// buffer. Calls progress(bytesSoFar) as writeFully does. False on an error or
// when from ends first.
bool copyFully(int from, std::uint64_t offset, std::uint64_t size, int to,
               const std::function<void(std::uint64_t)>& progress = {});

} // namespace graphics::fileio
