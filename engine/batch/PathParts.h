// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Parts of a path (UTF-8): the folder part runs up to and including the last
// "/", the file-name part follows it, the extension runs from the last "." of the
// file-name part (dot included; empty when there is none). UTF-8 continuation
// bytes never equal "/" or ".", so multi-byte names split correctly.

#include <string>
#include <string_view>

namespace batch {

std::string folderPart(std::string_view path);
std::string fileNamePart(std::string_view path);
std::string extensionPart(std::string_view path);

// The extension, lower-cased A-Z only, equals ".bmp".
bool hasBmpExtension(std::string_view path);

} // namespace batch
