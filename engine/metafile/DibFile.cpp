// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/DibFile.h"

#include "engine/metafile/LittleEndian.h"

#include <algorithm>

namespace metafile {

namespace {

constexpr std::uint32_t kCoreHeaderSize = 12; // BITMAPCOREHEADER
constexpr std::uint32_t kInfoHeaderSize = 40; // BITMAPINFOHEADER
constexpr std::uint32_t kBitFields = 3;       // compression with three colour masks
constexpr std::size_t kFileHeaderSize = 14;

} // namespace

std::optional<std::vector<std::uint8_t>> bmpFileOfDib(std::span<const std::uint8_t> dib)
{
    if (dib.size() < kCoreHeaderSize)
        return std::nullopt;
    const std::uint32_t headerSize = readU32(dib, 0);
    std::size_t tableBytes = 0;
    if (headerSize == kCoreHeaderSize) {
        const int bits = readU16(dib, 10);
        tableBytes = bits <= 8 ? (std::size_t(1) << bits) * 3 : 0;
    } else if (headerSize >= kInfoHeaderSize && dib.size() >= kInfoHeaderSize) {
        const int bits = readU16(dib, 14);
        const std::uint32_t compression = readU32(dib, 16);
        const std::uint32_t used = readU32(dib, 32);
        if (bits <= 8)
            tableBytes = std::size_t(used != 0 && used < 256 ? used : (1u << bits)) * 4;
        else if (headerSize == kInfoHeaderSize && compression == kBitFields)
            tableBytes = 12;
        else
            tableBytes = std::size_t(std::min<std::uint32_t>(used, 256)) * 4;
    } else {
        return std::nullopt;
    }
    const std::size_t fileSize = kFileHeaderSize + dib.size();
    std::vector<std::uint8_t> file{'B', 'M'};
    const auto put32 = [&](std::size_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            file.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    put32(fileSize);
    put32(0);
    put32(kFileHeaderSize + headerSize + tableBytes);
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

} // namespace metafile
