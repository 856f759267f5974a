// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Reading the version block back from a program file. Plain C++ (libelf);
// every failure gives "no block" rather than an exception.

#include "platform/version/VersionBlock.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace platform::version {

struct VersionNumbers {
    int Major = 0;
    int Minor = 0;
    int Release = 0;
    int Build = 0;
    bool operator==(const VersionNumbers&) const = default;
};

struct VersionInfo {
    FixedFileInfo fixed{};
    std::uint16_t language = 0;
    std::uint16_t codePage = 0;
    std::vector<std::pair<std::string, std::string>> strings; // in table order

    // The value of key, or nullopt when the table has no such entry.
    std::optional<std::string> value(const std::string& key) const;
};

// The path through which the running program's own file is read.
std::string runningProgramPath();

// The bytes of the named section of an ELF file; nullopt when the file cannot
// be opened, is no ELF file, is damaged or has no such section.
std::optional<std::vector<std::byte>> readElfSection(const std::string& path, const char* section);

// A block as laid out in VersionBlock.h; nullopt when it is short, carries the
// wrong magic or signature, or its string table runs past its end.
std::optional<VersionInfo> parseVersionBlock(std::span<const std::byte> bytes);

// The version block of a program file, if it has a readable one.
std::optional<VersionInfo> readVersionInfo(const std::string& path);

// Major.Minor.Release.Build of the fixed product version, 16 bits each.
VersionNumbers productVersion(const FixedFileInfo& fixed);
VersionNumbers fileVersion(const FixedFileInfo& fixed);

} // namespace platform::version
