// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The registry of file formats. `tonsa` asks it what a file is, and the
// format's entry (fileformat::FileFormat) does the rest: describe, open,
// process, write.

#include "engine/fileformat/FileFormat.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace formats {

// Every format, in the order they are tried.
std::span<const fileformat::FileFormat* const> all();

// The libraries every format runs on, each named once, in the formats' order.
std::vector<fileformat::Library> libraries();

// The format whose signature begins `head`; null for none.
const fileformat::FileFormat* recognise(std::span<const std::uint8_t> head);

// The format of a file by its first bytes; null when no format recognises it
// (an empty file included). Regular files only: graphics::EFOpenError, naming
// the path, for a file that cannot be opened or is no regular file.
const fileformat::FileFormat* recogniseFile(const std::string& path);

} // namespace formats
