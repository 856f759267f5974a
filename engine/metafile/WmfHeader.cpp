// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/WmfHeader.h"

#include "engine/metafile/GdiConstants.h"
#include "engine/metafile/LittleEndian.h"
#include "engine/metafile/WmfConstants.h"

#include <algorithm>
#include <optional>

namespace metafile {

namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr int kPixelsPerInch = 96;

// The standard header at `at`: memory or disk metafile, nine words long.
void checkStandardHeader(std::span<const std::uint8_t> bytes, std::size_t at)
{
    if (bytes.size() < at + kStandardHeaderSize)
        throwInvalidMetafile();
    const std::uint16_t type = readU16(bytes, at); // 1 memory, 2 disk
    const std::uint16_t headerWords = readU16(bytes, at + 2);
    if ((type != 1 && type != 2) || headerWords != kStandardHeaderSize / 2)
        throwInvalidMetafile();
}

// Logical units per inch of a mapping mode; the modes that count in device
// units count in pixels of a 96 dots per inch screen.
std::uint32_t unitsPerInchOf(std::uint16_t mapMode)
{
    switch (mapMode) {
    case gdi::kMapLoMetric:
        return 254;
    case gdi::kMapHiMetric:
        return 2540;
    case gdi::kMapLoEnglish:
        return 100;
    case gdi::kMapHiEnglish:
        return 1000;
    case gdi::kMapTwips:
        return 1440;
    default:
        return kPixelsPerInch;
    }
}

struct Window {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
};

// The window the records set before they draw; failing that, the first one
// they set at all.
std::optional<Window> windowOfRecords(std::span<const std::uint8_t> bytes, std::size_t first, std::uint16_t& mapMode)
{
    Window current;
    bool extentSet = false;
    bool drawing = false;
    std::optional<Window> firstSet;
    std::size_t at = first;
    while (at + 6 <= bytes.size()) {
        const std::uint32_t sizeWords = readU32(bytes, at);
        const std::uint16_t function = readU16(bytes, at + 4);
        if (function == wmf::kEof || sizeWords < 3 || sizeWords > (bytes.size() - at) / 2)
            break;
        const std::size_t params = at + 6;
        const std::size_t words = sizeWords - 3;
        switch (function) {
        case wmf::kSetMapMode:
            if (!drawing && words >= 1)
                mapMode = readU16(bytes, params);
            break;
        case wmf::kSetWindowOrg:
            if (words >= 2) {
                current.y = readI16(bytes, params);
                current.x = readI16(bytes, params + 2);
            }
            break;
        case wmf::kSetWindowExt:
            if (words >= 2) {
                current.height = readI16(bytes, params);
                current.width = readI16(bytes, params + 2);
                if (!firstSet)
                    firstSet = current;
                extentSet = extentSet || !drawing;
            }
            break;
        default:
            // A record whose function counts parameters in its high byte and
            // draws something ends the set-up (the object and state records
            // come before the first drawing in every writer we know).
            drawing = drawing || wmf::draws(function);
            break;
        }
        if (drawing && extentSet)
            break;
        at += std::size_t(sizeWords) * 2;
    }
    if (extentSet)
        return current;
    return firstSet;
}

} // namespace

void checkWmfStart(std::span<const std::uint8_t> head)
{
    if (head.size() >= 4 && readU32(head, 0) == kPlaceableKey)
        checkStandardHeader(head, kPlaceableHeaderSize);
    else
        checkStandardHeader(head, 0);
}

WmfHeader readWmfHeader(std::span<const std::uint8_t> bytes)
{
    WmfHeader h;
    if (bytes.size() >= 4 && readU32(bytes, 0) == kPlaceableKey) {
        // The header's checksum is not enforced: writers in the wild leave it
        // zero or wrong, and the old player did not insist on it either.
        h.placeable = true;
        h.left = readI16(bytes, 6);
        h.top = readI16(bytes, 8);
        h.right = readI16(bytes, 10);
        h.bottom = readI16(bytes, 12);
        h.unitsPerInch = readU16(bytes, 14);
        // A box drawn backwards has no picture the old platform could size.
        if (h.unitsPerInch == 0 || h.right < h.left || h.bottom < h.top)
            throwInvalidMetafile();
        checkStandardHeader(bytes, kPlaceableHeaderSize);
        h.firstRecord = kPlaceableHeaderSize + kStandardHeaderSize;
        return h;
    }
    checkStandardHeader(bytes, 0);
    h.firstRecord = kStandardHeaderSize;
    std::uint16_t mapMode = gdi::kMapText;
    const std::optional<Window> window = windowOfRecords(bytes, h.firstRecord, mapMode);
    if (!window || window->width == 0 || window->height == 0)
        throwInvalidMetafile();
    // The box is the window counted from its origin; a window drawn backwards
    // (an extent below zero) still covers the same box.
    h.left = std::min(window->x, window->x + window->width);
    h.right = std::max(window->x, window->x + window->width);
    h.top = std::min(window->y, window->y + window->height);
    h.bottom = std::max(window->y, window->y + window->height);
    h.unitsPerInch = unitsPerInchOf(mapMode);
    return h;
}

} // namespace metafile
