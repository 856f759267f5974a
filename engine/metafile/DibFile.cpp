// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/DibFile.h"

#include "engine/metafile/LittleEndian.h"

#include <algorithm>
#include <cstdlib>

namespace metafile {

namespace {

constexpr std::uint32_t kCoreHeaderSize = 12; // BITMAPCOREHEADER
constexpr std::uint32_t kInfoHeaderSize = 40; // BITMAPINFOHEADER
constexpr std::size_t kFileHeaderSize = 14;
enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kJpeg = 4, kPng = 5, kAlphaBitFields = 6 };
// Above this a bitmap is not drawn: it would take more memory than any
// picture we play at its own size.
constexpr std::int64_t kMaxPixels = std::int64_t(1) << 26;

// The fields that dibPicture needs from either header form. headerSize + tableBytes is where the
// pixels begin in a packed DIB.
struct DibHeader {
    std::uint32_t headerSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0; // negative: rows stored from the top
    int bitCount = 0;
    std::uint32_t compression = kRgb;
    std::size_t tableBytes = 0; // colour table and masks after the header
    int entryBytes = 4;
};

// Reads the 12-byte core form, or any form of 40 bytes or more. Returns nullopt when info is
// shorter than the form its first field names, or when that field lies between 12 and 40.
std::optional<DibHeader> readDibHeader(std::span<const std::uint8_t> info)
{
    if (info.size() < kCoreHeaderSize)
        return std::nullopt;
    DibHeader h;
    h.headerSize = readU32(info, 0);
    if (h.headerSize == kCoreHeaderSize) {
        h.width = readU16(info, 4);
        h.height = readU16(info, 6);
        h.bitCount = readU16(info, 10);
        h.entryBytes = 3;
        // A core table always has 2^bitCount entries of 3 bytes (8 bits: 768 bytes). Above 8 bits
        // there is no table.
        h.tableBytes = h.bitCount <= 8 ? (std::size_t(1) << h.bitCount) * 3 : 0;
        return h;
    }
    if (h.headerSize < kInfoHeaderSize || info.size() < kInfoHeaderSize)
        return std::nullopt;
    h.width = readI32(info, 4);
    h.height = readI32(info, 8);
    h.bitCount = readU16(info, 14);
    h.compression = readU32(info, 16);
    const std::uint32_t used = readU32(info, 32);
    // The used count shortens the table only below the full size. At 8 bits, used 16 gives 64
    // bytes, while used 0 or 300 gives 1024. Above 8 bits, an optional table of up to 256 entries
    // is counted.
    if (h.bitCount <= 8)
        h.tableBytes = std::size_t(used != 0 && used < (1u << h.bitCount) ? used : (1u << h.bitCount)) * 4;
    else
        h.tableBytes = std::size_t(std::min<std::uint32_t>(used, 256)) * 4;
    // Only the plain 40-byte header has its masks after it: three with bit fields, four with
    // alpha. Larger headers hold them within headerSize.
    if (h.headerSize == kInfoHeaderSize && h.compression == kBitFields)
        h.tableBytes += 12;
    else if (h.headerSize == kInfoHeaderSize && h.compression == kAlphaBitFields)
        h.tableBytes += 16;
    return h;
}

} // namespace

std::optional<DibPicture> dibPicture(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits)
{
    const std::optional<DibHeader> header = readDibHeader(info);
    if (!header)
        return std::nullopt;
    const DibHeader& h = *header;
    const std::int64_t width = h.width;
    const std::int64_t height = std::llabs(h.height);
    // A negative height means top-down rows; zero is refused. Both values come from 32-bit fields,
    // so the product cannot overflow int64, and the 2^26 cap lets the int casts below fit.
    if (width <= 0 || height == 0 || width * height > kMaxPixels)
        return std::nullopt;

    DibPicture picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.bottomUp = h.height > 0;
    // JPEG and PNG bits are a whole file in themselves, passed on unchecked.
    if (h.compression == kJpeg || h.compression == kPng) {
        picture.mimeType = h.compression == kJpeg ? "image/jpeg" : "image/png";
        picture.file.assign(bits.begin(), bits.end());
        return picture;
    }
    const int b = h.bitCount;
    const bool knownDepth = b == 1 || b == 4 || b == 8 || b == 16 || b == 24 || b == 32;
    const std::size_t headerAndTable = h.headerSize + h.tableBytes;
    if (!knownDepth || info.size() < headerAndTable)
        return std::nullopt;
    if (h.compression == kRgb || h.compression == kBitFields || h.compression == kAlphaBitFields) {
        // Rows are padded to 4 bytes: width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12. RLE data
        // has no fixed size, so it is not measured.
        const std::uint64_t stride = (std::uint64_t(width) * std::uint64_t(b) + 31) / 32 * 4;
        if (bits.size() < stride * std::uint64_t(height))
            return std::nullopt;
    } else if (h.compression != kRle8 && h.compression != kRle4) {
        return std::nullopt;
    }

    // Builds a BMP file: "BM", total size, a zero reserved field, then the pixels' offset. Header
    // and table follow, then the bits. Bytes of info past the table are dropped.
    const std::size_t fileSize = kFileHeaderSize + headerAndTable + bits.size();
    auto& file = picture.file;
    file.reserve(fileSize);
    file.push_back('B');
    file.push_back('M');
    // Little-endian; values above 32 bits lose their high bytes.
    const auto put32 = [&](std::size_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            file.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    put32(fileSize);
    put32(0);
    put32(kFileHeaderSize + headerAndTable);
    file.insert(file.end(), info.begin(), info.begin() + static_cast<std::ptrdiff_t>(headerAndTable));
    file.insert(file.end(), bits.begin(), bits.end());
    picture.mimeType = "image/bmp";
    picture.monochrome = b == 1;
    // Offset in file of the first colour entry, which recolourMonochrome overwrites.
    picture.paletteAt = kFileHeaderSize + h.headerSize;
    picture.paletteEntryBytes = h.entryBytes;
    return picture;
}

// Splits one buffer holding header, table and pixels at the end of the table, then checks both
// parts as dibPicture does.
std::optional<DibPicture> packedDibPicture(std::span<const std::uint8_t> dib)
{
    const std::optional<DibHeader> header = readDibHeader(dib);
    if (!header)
        return std::nullopt;
    // The pixels begin after the header and its colour table.
    const std::size_t bitsAt = std::size_t(header->headerSize) + header->tableBytes;
    if (bitsAt > dib.size())
        return std::nullopt;
    return dibPicture(dib.first(bitsAt), dib.subspan(bitsAt));
}

// Writes blue, green and red into entries 0 and 1. The fourth byte of 4-byte entries is untouched.
// Nothing is done when the picture is not 1-bit or the two entries would run past the file.
void recolourMonochrome(DibPicture& picture, graphics::TColor zero, graphics::TColor one)
{
    if (!picture.monochrome || picture.paletteAt + 2 * std::size_t(picture.paletteEntryBytes) > picture.file.size())
        return;
    std::uint8_t* entry = picture.file.data() + picture.paletteAt;
    for (const graphics::TColor colour : {zero, one}) {
        entry[0] = graphics::blueOf(colour);
        entry[1] = graphics::greenOf(colour);
        entry[2] = graphics::redOf(colour);
        entry += picture.paletteEntryBytes;
    }
}

} // namespace metafile
