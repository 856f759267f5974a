// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The placeable header in front of a Windows metafile and the standard header
// after it. The placeable header's box and units per inch size the picture; a
// metafile without one has no size of its own and is refused, as the old
// platform refused it.

#include <cstddef>
#include <cstdint>
#include <span>

namespace metafile {

struct WmfHeader {
    std::int16_t left = 0; // box, in the metafile's logical units
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    std::uint16_t unitsPerInch = 0;
    std::size_t firstRecord = 0; // byte offset of the first record
};

inline constexpr std::size_t kPlaceableHeaderSize = 22;
inline constexpr std::size_t kStandardHeaderSize = 18;

// Reads and checks both headers. Throws EInvalidGraphic (invalid metafile).
WmfHeader readWmfHeader(std::span<const std::uint8_t> bytes);

} // namespace metafile
