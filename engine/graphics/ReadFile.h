// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Reading files that are pictures: only regular files are read, so that a
// named pipe, a device or a socket given as a picture is refused at once
// instead of blocking or reading without end.

#include "engine/graphics/ErrorText.h"
#include "engine/graphics/FileIo.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace graphics {

// Opens path for reading without blocking (a FIFO with no writer would wait),
// checks that it is a regular file, then puts the descriptor back into blocking
// mode. st receives the file's status. Throws EFOpenError naming the path.
fileio::FileDescriptor openRegularFile(const std::string& path, struct stat& st);

// Why a file of status st holds no picture: "not a regular file (FIFO)" and
// the like.
Message notRegularFile(const struct stat& st);

// Reads a whole regular file. A file larger than maxBytes is refused with
// EOutOfResources before anything is read. Throws EFOpenError naming the path.
std::vector<std::uint8_t> readWholeFile(const std::string& path,
                                        std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max());

// As above, from a regular file already open (held locked by a caller); path
// names it in messages.
std::vector<std::uint8_t> readWholeFile(int fd, const std::string& path,
                                        std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max());

// Up to size bytes from the start of an open file (fewer when it is shorter).
std::vector<std::uint8_t> readHead(int fd, std::size_t size);

// Reads a whole regular file whose kind its first bytes tell: checkHead sees
// up to headBytes of them and the file's size, and throws to refuse it before
// the rest is read; a file larger than maxBytes is then refused with
// EOutOfResources. Nothing beyond the head is read or allocated for a refused
// file.
using HeadCheck = std::function<void(std::span<const std::uint8_t> head)>;
std::vector<std::uint8_t> readCheckedFile(const std::string& path, std::size_t headBytes, const HeadCheck& checkHead,
                                          std::uint64_t maxBytes);

} // namespace graphics
