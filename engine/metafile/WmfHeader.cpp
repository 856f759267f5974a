// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/WmfHeader.h"

#include "engine/metafile/LittleEndian.h"

namespace metafile {

namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;

} // namespace

WmfHeader readWmfHeader(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kPlaceableHeaderSize + kStandardHeaderSize || readU32(bytes, 0) != kPlaceableKey)
        throwInvalidMetafile();
    // The header's checksum is not enforced: writers in the wild leave it zero or
    // wrong, and the old player did not insist on it either.

    WmfHeader h;
    h.left = readI16(bytes, 6);
    h.top = readI16(bytes, 8);
    h.right = readI16(bytes, 10);
    h.bottom = readI16(bytes, 12);
    h.unitsPerInch = readU16(bytes, 14);
    if (h.unitsPerInch == 0)
        throwInvalidMetafile();

    const std::size_t at = kPlaceableHeaderSize;
    const std::uint16_t type = readU16(bytes, at); // 1 memory, 2 disk
    const std::uint16_t headerWords = readU16(bytes, at + 2);
    if ((type != 1 && type != 2) || headerWords != kStandardHeaderSize / 2)
        throwInvalidMetafile();
    h.firstRecord = at + kStandardHeaderSize;
    return h;
}

} // namespace metafile
