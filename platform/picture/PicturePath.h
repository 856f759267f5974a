// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Parts of a path as the picture layer and the programs read them: the folder
// ends at the last "/", the file name follows it, the extension runs from the last
// "." of the file name (dot included). UTF-8 continuation bytes never equal "/" or
// ".", so multi-byte names split correctly byte by byte.

#include <string>

namespace platform {

std::string fileNamePart(const std::string& path);
std::string extensionPart(const std::string& path); // "" when the file name has no "."
std::string lowerAscii(std::string text);           // A-Z only

} // namespace platform
