// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The header record of an enhanced metafile: the parts that place its picture.

#include <cstdint>
#include <span>

namespace metafile {

struct EmfRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

struct EmfHeader {
    EmfRect bounds;               // drawn extent, reference-device pixels, inclusive
    EmfRect frame;                // picture frame, 0.01 mm
    std::int32_t deviceWidth = 0; // reference device, pixels
    std::int32_t deviceHeight = 0;
    std::int32_t deviceWidthMm = 0; // reference device, millimetres
    std::int32_t deviceHeightMm = 0;
    std::uint16_t handles = 0; // entries of the object table, index 0 included
    std::uint32_t headerSize = 0;
};

// Whether the bytes begin as an enhanced metafile does: a header record with
// the signature (44 bytes are enough to tell).
bool looksLikeEmf(std::span<const std::uint8_t> head);

// Reads and checks the header record. Throws EInvalidGraphic (invalid metafile).
EmfHeader readEmfHeader(std::span<const std::uint8_t> bytes);

} // namespace metafile
