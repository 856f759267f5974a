#pragma once
// Reading files that are pictures: only regular files are read, so that a
// named pipe, a device or a socket given as a picture is refused at once
// instead of blocking or reading without end.

#include "engine/graphics/FileIo.h"

#include <cstdint>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace graphics {

// Opens path for reading without blocking (a FIFO with no writer would wait),
// checks that it is a regular file, then puts the descriptor back into blocking
// mode. st receives the file's status. Throws EFOpenError naming the path.
fileio::FileDescriptor openRegularFile(const std::string& path, struct stat& st);

// Reads a whole regular file. A file larger than maxBytes is refused with
// EOutOfResources before anything is read. Throws EFOpenError naming the path.
std::vector<std::uint8_t> readWholeFile(const std::string& path,
                                        std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max());

} // namespace graphics
