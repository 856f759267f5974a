// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Whole files in one call. Both throw std::runtime_error naming the path.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

std::vector<std::uint8_t> readFile(const std::string& path);
void writeFile(const std::string& path, std::span<const std::uint8_t> bytes);
void writeText(const std::string& path, std::string_view text);

// The files directly in folder whose names end in extension (".bmp"), sorted;
// none when the folder cannot be read.
std::vector<std::string> filesEndingIn(const std::string& folder, std::string_view extension);

} // namespace testsupport
