// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Bounds-checked little-endian reads for the metafile headers and records.

#include "engine/metafile/MetafileError.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace metafile {

inline std::uint16_t readU16(std::span<const std::uint8_t> b, std::size_t at)
{
    // The first test comes before the subtraction, so an offset past the end cannot make b.size()
    // - at wrap round to a huge value.
    if (at > b.size() || b.size() - at < 2)
        throwInvalidMetafile();
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

inline std::int16_t readI16(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::int16_t>(readU16(b, at));
}

inline std::uint32_t readU32(std::span<const std::uint8_t> b, std::size_t at)
{
    // Two checked 16-bit reads make the 32-bit one: with 5 bytes and at = 2, the first half reads
    // bytes 2 and 3, and the second half fails at 4.
    return static_cast<std::uint32_t>(readU16(b, at)) | (static_cast<std::uint32_t>(readU16(b, at + 2)) << 16);
}

inline std::int32_t readI32(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::int32_t>(readU32(b, at));
}

} // namespace metafile
