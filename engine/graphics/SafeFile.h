#pragma once
// Replacing a file without ever leaving a partial one under its name.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace graphics {

// Writes bytes to a temporary file in the target's folder, flushes it to disk,
// then renames it over the target. The target's permission bits are kept; a
// symbolic link keeps pointing where it did and its target gets the content.
// A target the user may not write is refused and left untouched. Throws
// EFCreateError naming the path on any failure; the old file is then whole.
void replaceFile(const std::string& path, std::span<const std::uint8_t> bytes);

// As above, with the content given as consecutive pieces that are written
// straight from where they lie (a header, then rows of a bitmap), without
// first gathering them into one buffer.
void replaceFile(const std::string& path, std::span<const std::span<const std::uint8_t>> pieces);

// Reads a whole file. Throws EFOpenError naming the path.
std::vector<std::uint8_t> readWholeFile(const std::string& path);

} // namespace graphics
