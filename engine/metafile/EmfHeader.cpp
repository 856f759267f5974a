// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/EmfHeader.h"

#include "engine/metafile/LittleEndian.h"

namespace metafile {

namespace {

// The record type of the header, the same value as emf::kHeader.
constexpr std::uint32_t kEmrHeader = 1;
constexpr std::uint32_t kEmfSignature = 0x464D4520; // " EMF"
constexpr std::size_t kMinHeaderSize = 88;          // through szlMillimeters

// Four signed 32-bit values in the order left, top, right, bottom.
EmfRect readRect(std::span<const std::uint8_t> b, std::size_t at)
{
    return {readI32(b, at), readI32(b, at + 4), readI32(b, at + 8), readI32(b, at + 12)};
}

} // namespace

bool looksLikeEmf(std::span<const std::uint8_t> head)
{
    // The signature lies at offset 40, so at least 44 bytes are needed to read it.
    return head.size() >= 44 && readU32(head, 0) == kEmrHeader && readU32(head, 40) == kEmfSignature;
}

EmfHeader readEmfHeader(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kMinHeaderSize || !looksLikeEmf(bytes))
        throwInvalidMetafile();
    // headerSize is where EmfPlayer::play reads its first record. It must be 4-aligned, fit in the
    // bytes and be at least the fixed part.
    const std::uint32_t headerSize = readU32(bytes, 4);
    if (headerSize < kMinHeaderSize || headerSize > bytes.size() || headerSize % 4 != 0)
        throwInvalidMetafile();

    EmfHeader h;
    h.bounds = readRect(bytes, 8);
    h.frame = readRect(bytes, 24);
    h.deviceWidth = readI32(bytes, 72);
    h.deviceHeight = readI32(bytes, 76);
    h.deviceWidthMm = readI32(bytes, 80);
    h.deviceHeightMm = readI32(bytes, 84);
    // The player divides by the millimetre sizes and scales by the pixel sizes, so zero or
    // negative values are rejected here.
    if (h.deviceWidth <= 0 || h.deviceHeight <= 0 || h.deviceWidthMm <= 0 || h.deviceHeightMm <= 0)
        throwInvalidMetafile();
    h.handles = readU16(bytes, 56);
    h.headerSize = headerSize;
    return h;
}

} // namespace metafile
