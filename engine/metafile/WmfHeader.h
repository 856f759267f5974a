// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where a Windows metafile's picture lies: the box and units per inch of the
// placeable header in front of it, or, for a metafile without one, the window
// its own records set up (SetWindowOrg/SetWindowExt in the mapping mode they
// choose), at 96 pixels per inch for the modes that count in pixels. A file
// that gives neither has no size and is refused.

#include <cstddef>
#include <cstdint>
#include <span>

namespace metafile {

struct WmfHeader {
    bool placeable = false;
    std::int32_t left = 0; // box, in the metafile's logical units; left <= right, top <= bottom
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::uint32_t unitsPerInch = 0;
    std::size_t firstRecord = 0; // byte offset of the first record
};

inline constexpr std::size_t kPlaceableHeaderSize = 22;
inline constexpr std::size_t kStandardHeaderSize = 18;

// Reads and checks the headers and, without a placeable header, the records
// that set the window. Throws EInvalidGraphic (invalid metafile).
WmfHeader readWmfHeader(std::span<const std::uint8_t> bytes);

// Checks only what the first bytes of a file can show: a placeable header or a
// standard header. Throws EInvalidGraphic (invalid metafile).
void checkWmfStart(std::span<const std::uint8_t> head);

} // namespace metafile
