// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/version/VersionInfo.h"

#include <algorithm>
#include <cstring>

namespace platform::version {

namespace {

// A version word packs two 16-bit numbers: 0x00020005 gives high16 2 and low16 5.
int high16(std::uint32_t v)
{
    return static_cast<int>(v >> 16);
}
int low16(std::uint32_t v)
{
    return static_cast<int>(v & 0xFFFF);
}

// key NUL value NUL pairs up to an empty key or the end of the table; a pair
// cut short by the end is dropped.
std::vector<std::pair<std::string, std::string>> parseStrings(std::span<const std::byte> table)
{
    std::vector<std::pair<std::string, std::string>> out;
    const char* const base = reinterpret_cast<const char*>(table.data());
    const char* const end = base + table.size();
    const char* p = base;
    auto takeString = [&](std::string& s) {
        // A string is taken only when a NUL follows it inside the table; p then moves past that
        // NUL.
        const char* nul = std::find(p, end, '\0');
        if (nul == end)
            return false;
        s.assign(p, nul);
        p = nul + 1;
        return true;
    };
    // The bytes A NUL x NUL B NUL give the pair (A, x), and key B finds no value before the end,
    // so it is dropped. A NUL where a key would start also stops the loop, and any bytes after it
    // are ignored.
    while (p < end) {
        std::string key;
        std::string value;
        if (!takeString(key) || key.empty() || !takeString(value))
            break;
        out.emplace_back(std::move(key), std::move(value));
    }
    return out;
}

} // namespace

std::optional<std::string> VersionInfo::value(const std::string& key) const
{
    // A linear search; with duplicate keys the first pair in table order wins.
    for (const auto& [k, v] : strings)
        if (k == key)
            return v;
    return std::nullopt;
}

std::optional<VersionInfo> parseVersionBlock(std::span<const std::byte> bytes)
{
    BlockHeader header;
    if (bytes.size() < sizeof header)
        return std::nullopt;
    // The header is copied out rather than cast, since the section bytes need not be aligned for
    // the struct.
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.magic, blockMagic, magicSize) != 0 || header.fixed.signature != fixedSignature)
        return std::nullopt;
    const std::span<const std::byte> rest = bytes.subspan(sizeof header);
    // A remainder shorter than stringBytes is rejected; bytes beyond stringBytes are ignored.
    if (header.stringBytes > rest.size())
        return std::nullopt;

    VersionInfo info;
    info.fixed = header.fixed;
    info.language = header.language;
    info.codePage = header.codePage;
    info.strings = parseStrings(rest.first(header.stringBytes));
    return info;
}

std::optional<VersionInfo> readVersionInfo(const std::string& path)
{
    const auto section = readElfSection(path, sectionName);
    if (!section)
        return std::nullopt;
    return parseVersionBlock(*section);
}

VersionNumbers productVersion(const FixedFileInfo& fixed)
{
    // Major, minor, release and build in that order: productVersionMS 0x00010002 with LS
    // 0x00030004 gives 1, 2, 3, 4.
    return {high16(fixed.productVersionMS), low16(fixed.productVersionMS), high16(fixed.productVersionLS),
            low16(fixed.productVersionLS)};
}

VersionNumbers fileVersion(const FixedFileInfo& fixed)
{
    return {high16(fixed.fileVersionMS), low16(fixed.fileVersionMS), high16(fixed.fileVersionLS),
            low16(fixed.fileVersionLS)};
}

} // namespace platform::version
