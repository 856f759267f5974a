// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Byte layout of the version block that the build places in a section of the
// executable (TonsaVersion.cmake), modelled on a Windows version resource: a
// fixed part with the numeric versions and flags, then a string table.
// The block is written and read in the host's byte order. Plain C++.

#include <cstddef>
#include <cstdint>

namespace platform::version {

inline constexpr char sectionName[] = ".tonsa_version";
inline constexpr std::size_t magicSize = 8;
inline constexpr char blockMagic[magicSize] = {'T', 'S', 'V', 'E', 'R', 'S', '0', '1'};
inline constexpr std::uint32_t fixedSignature = 0xFEEF04BD; // as in VS_FIXEDFILEINFO
inline constexpr std::uint32_t fixedStructVersion = 0x00010000;

// The fields of VS_FIXEDFILEINFO, in its order.
struct FixedFileInfo {
    std::uint32_t signature;
    std::uint32_t structVersion;
    std::uint32_t fileVersionMS; // major << 16 | minor
    std::uint32_t fileVersionLS; // release << 16 | build
    std::uint32_t productVersionMS;
    std::uint32_t productVersionLS;
    std::uint32_t fileFlagsMask;
    std::uint32_t fileFlags;
    std::uint32_t fileOS;
    std::uint32_t fileType;
    std::uint32_t fileSubtype;
    std::uint32_t fileDateMS;
    std::uint32_t fileDateLS;
};

struct BlockHeader {
    char magic[magicSize];
    std::uint32_t stringBytes; // size of the string table that follows the header
    std::uint16_t language;    // 0x0411: Japanese
    std::uint16_t codePage;    // 65001: the strings are UTF-8
    FixedFileInfo fixed;
};

static_assert(sizeof(FixedFileInfo) == 52);
static_assert(sizeof(BlockHeader) == 68);

// The block as the build emits it. The string table is a run of
// key NUL value NUL pairs; an empty key (or its end) ends it.
template <std::size_t StringBytes> struct EmbeddedBlock {
    BlockHeader header;
    char strings[StringBytes];
};

} // namespace platform::version
