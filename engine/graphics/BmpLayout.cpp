// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/graphics/BmpLayout.h"

#include "engine/graphics/BmpFormat.h"
#include "engine/graphics/Errors.h"
#include "engine/graphics/PixelMemory.h"

#include <algorithm>
#include <climits>

namespace graphics {

using namespace bmp;

namespace {

// Reads the file header and info header at the start of a BMP file into a BmpLayout, and throws
// for anything it cannot describe before any pixel memory is asked for. readBmpLayout has readInfo
// gather the fields of whichever header version into InfoFields. encodingOf turns the compression
// code into an encoding, and readMasks and classify settle the masks and pixel format.
// readBmpLayout then reads the palette, the offset and length of the pixel data, and any embedded
// profile range. The head buffer must hold the headers, masks and palette, while fileSize bounds
// every offset. With checkMemory set, the picture's size is also checked against pixel-memory
// limits, and maxRlePixels caps what a compressed stream may claim.
struct InfoFields {
    std::uint32_t headerSize = 0;
    // Signed 64-bit, so both the unsigned 16-bit OS/2 1.x values and signed 32-bit values fit, and
    // a height of INT_MIN can be refused before it is negated.
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t planes = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t imageSize = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t colourSpace = 0;
    std::uint64_t profileOffset = 0; // from the start of the info header
    std::uint64_t profileSize = 0;
    std::size_t paletteEntrySize = 4;
    bool os2 = false; // OS/2 2.x: compression codes 3 and 4 mean Huffman and RLE24
};

bool knownHeaderSize(std::uint32_t size)
{
    switch (size) {
    case kCoreHeaderSize:
    case kOs2ShortHeaderSize:
    case kInfoHeaderSize:
    case kV2HeaderSize:
    case kV3HeaderSize:
    case kOs2HeaderSize:
    case kV4HeaderSize:
    case kV5HeaderSize:
        return true;
    default:
        return false;
    }
}

InfoFields readInfo(std::span<const std::uint8_t> head)
{
    InfoFields f;
    const std::uint8_t* info = head.data() + kFileHeaderSize;
    f.headerSize = readU32(info);
    // The caller guarantees 18 bytes; here the whole declared header must lie in head before any
    // other field is read.
    if (!knownHeaderSize(f.headerSize) || head.size() < kFileHeaderSize + f.headerSize)
        throw EInvalidGraphic();
    if (f.headerSize == kCoreHeaderSize) {
        f.width = readU16(info + 4);
        f.height = readU16(info + 6);
        f.planes = readU16(info + 8);
        f.bitsPerPixel = readU16(info + 10);
        f.paletteEntrySize = 3;
        return f;
    }
    f.width = readI32(info + 4);
    f.height = readI32(info + 8);
    f.planes = readU16(info + 12);
    f.bitsPerPixel = readU16(info + 14);
    f.os2 = f.headerSize == kOs2ShortHeaderSize || f.headerSize == kOs2HeaderSize;
    // Fields past the header's length keep their defaults, so a 16-byte OS/2 header reads as
    // uncompressed with no colours-used count.
    if (f.headerSize >= kInfoHeaderSize) {
        f.compression = readU32(info + 16);
        f.imageSize = readU32(info + 20);
        f.coloursUsed = readU32(info + 32);
    }
    if (f.headerSize >= kV4HeaderSize)
        f.colourSpace = readU32(info + 56);
    if (f.headerSize >= kV5HeaderSize) {
        f.profileOffset = readU32(info + 112);
        f.profileSize = readU32(info + 116);
    }
    return f;
}

BmpEncoding encodingOf(const InfoFields& f)
{
    // A compression code is accepted only with the depth it applies to; JPEG, PNG, OS/2 Huffman
    // and bit fields under an OS/2 header all reach the throw below.
    switch (f.compression) {
    case kRgb:
        return BmpEncoding::Plain;
    case kRle8:
        if (f.bitsPerPixel == 8)
            return BmpEncoding::Rle8;
        break;
    case kRle4:
        if (f.bitsPerPixel == 4)
            return BmpEncoding::Rle4;
        break;
    case kBitFields:
    case kAlphaBitFields:
        if (!f.os2 && (f.bitsPerPixel == 16 || f.bitsPerPixel == 32))
            return BmpEncoding::Plain;
        break;
    case kJpegOrRle24:
        if (f.os2 && f.bitsPerPixel == 24)
            return BmpEncoding::Rle24;
        break;
    default:
        break;
    }
    throw EInvalidGraphic();
}

bool hasBitFields(const InfoFields& f)
{
    return f.compression == kBitFields || f.compression == kAlphaBitFields;
}

// Masks live in the header from 52 bytes on, otherwise right after it.
// Returns how many bytes of masks follow the header.
std::size_t readMasks(std::span<const std::uint8_t> head, const InfoFields& f, BitMasks& masks)
{
    const std::uint8_t* info = head.data() + kFileHeaderSize;
    if (!hasBitFields(f))
        return 0;
    // Alpha comes from a fourth mask only with code 6 after a 40-byte header, or with a header of
    // 56 bytes or more; a 52-byte header with code 6 still gets alpha 0.
    const bool withAlpha = f.compression == kAlphaBitFields || f.headerSize >= kV3HeaderSize;
    std::size_t after = 0;
    const std::uint8_t* m = info + kInfoHeaderSize;
    // Of the headers shorter than 52 bytes, only the 40-byte one can carry bit fields, so the
    // masks follow it (12 bytes, or 16 with alpha) and must lie within head.
    if (f.headerSize < kV2HeaderSize) {
        after = f.compression == kAlphaBitFields ? 16 : 12;
        if (head.size() < kFileHeaderSize + f.headerSize + after)
            throw EInvalidGraphic();
    }
    masks.red = readU32(m);
    masks.green = readU32(m + 4);
    masks.blue = readU32(m + 8);
    masks.alpha = withAlpha && (f.headerSize >= kV3HeaderSize || after == 16) ? readU32(m + 12) : 0;
    return after;
}

PixelFormat classify(const InfoFields& f, const BitMasks& masks)
{
    // At 16 bits, a file without bit fields is 5-5-5, and with bit fields the 5-6-5 green mask
    // picks Bit16 while any other green mask gives Custom; 32 bits with bit fields is Custom even
    // with standard masks.
    switch (f.bitsPerPixel) {
    case 1:
        return PixelFormat::Bit1;
    case 4:
        return PixelFormat::Bit4;
    case 8:
        return PixelFormat::Bit8;
    case 16:
        if (!hasBitFields(f))
            return PixelFormat::Bit15;
        return masks.green == kMasks565.green ? PixelFormat::Bit16 : PixelFormat::Custom;
    case 24:
        return PixelFormat::Bit24;
    case 32:
        return hasBitFields(f) ? PixelFormat::Custom : PixelFormat::Bit32;
    default:
        return PixelFormat::Custom; // 2 bits
    }
}

BitMasks fixedMasks(PixelFormat format)
{
    switch (format) {
    case PixelFormat::Bit15:
        return kMasks555;
    case PixelFormat::Bit32:
        return kMasks888;
    default:
        return {};
    }
}

} // namespace

// Example: a 1000-byte stream allows 1,048,576 pixels (the floor), and a 100,000-byte stream
// allows 12,800,000.
std::uint64_t maxRlePixels(std::uint64_t streamBytes)
{
    // A run of two bytes gives at most 255 pixels. Skips (end of line, delta,
    // end of bitmap) could leave more untouched, but a picture that is mostly
    // skipped is not worth gigabytes: the floor covers small real files.
    return std::max<std::uint64_t>(std::uint64_t(1) << 20, streamBytes * 128);
}

BmpLayout readBmpLayout(std::span<const std::uint8_t> head, std::uint64_t fileSize, bool checkMemory)
{
    // At least 18 bytes are needed to read the info header's size field, and head may not claim
    // more bytes than the file holds.
    if (head.size() < kFileHeaderSize + 4 || head.size() > fileSize || head[0] != 'B' || head[1] != 'M')
        throw EInvalidGraphic();
    // A zero offset means none is given, and the pixels then start right after the palette.
    const std::uint32_t pixelOffset = readU32(head.data() + 10);
    const InfoFields f = readInfo(head);

    switch (f.bitsPerPixel) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        throw EInvalidGraphic();
    }
    if (f.planes != 1 || f.width < 0 || f.height == INT_MIN)
        throw EInvalidGraphic();

    BmpLayout l;
    l.infoHeaderSize = f.headerSize;
    l.paletteEntrySize = f.paletteEntrySize;
    l.encoding = encodingOf(f);
    l.bitsPerPixel = static_cast<int>(f.bitsPerPixel);
    l.width = static_cast<int>(f.width);
    l.topDown = f.height < 0;
    l.height = static_cast<int>(f.height < 0 ? -f.height : f.height);
    // Compressed streams are read bottom-up only, so a negative height with RLE is refused.
    if (l.topDown && l.encoding != BmpEncoding::Plain)
        throw EInvalidGraphic();
    // A picture without pixels is 0 x 0: rows of no width (or columns of no
    // height) would only give callers billions of empty steps to walk.
    if (l.width == 0 || l.height == 0)
        l.width = l.height = 0;

    const std::size_t headerEnd = kFileHeaderSize + f.headerSize + readMasks(head, f, l.masks);
    l.format = classify(f, l.masks);
    if (!hasBitFields(f))
        l.masks = fixedMasks(l.format);
    if (hasBitFields(f)) {
        // Bit-field layouts must be ones the bitmap can hold.
        const std::uint32_t outside = f.bitsPerPixel == 32 ? 0u : 0xFFFF0000u;
        for (std::uint32_t m : {l.masks.red, l.masks.green, l.masks.blue, l.masks.alpha})
            if (!isContiguousMask(m) || (m & outside) != 0)
                throw EInvalidGraphic();
    }

    if (pixelOffset != 0 && pixelOffset < headerEnd)
        throw EInvalidGraphic();
    std::size_t paletteEnd = headerEnd;
    l.paletteOffset = headerEnd;
    if (f.bitsPerPixel <= 8) {
        const std::uint64_t most = std::uint64_t(1) << f.bitsPerPixel;
        // Example: 8 bits with no colours-used count, headerEnd 54 and pixel offset 1078 give
        // (1078 - 54) / 4 = 256 entries; a pixel offset of 454 cuts this to 100.
        std::uint64_t count = f.coloursUsed == 0 ? most : std::min<std::uint64_t>(f.coloursUsed, most);
        // The pixel offset bounds the table: some files write fewer entries than declared.
        if (pixelOffset != 0)
            count = std::min<std::uint64_t>(count, (pixelOffset - headerEnd) / f.paletteEntrySize);
        paletteEnd = headerEnd + static_cast<std::size_t>(count) * f.paletteEntrySize;
        if (paletteEnd > head.size())
            throw EInvalidGraphic();
        l.palette.resize(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < l.palette.size(); ++i) {
            const std::uint8_t* e = head.data() + headerEnd + i * f.paletteEntrySize;
            l.palette[i] = {e[0], e[1], e[2]};
        }
    }
    l.dataOffset = pixelOffset != 0 ? pixelOffset : paletteEnd;
    if (l.dataOffset > fileSize)
        throw EInvalidGraphic();
    const std::uint64_t available = fileSize - l.dataOffset;

    // Size limits before anything is allocated.
    const std::uint64_t rowBits = std::uint64_t(l.width) * f.bitsPerPixel;
    // Rows are padded to whole 32-bit words. Example: width 3 at 24 bits is 72 bits, giving a
    // stride of (72 + 31) / 32 * 4 = 12.
    const std::uint64_t stride = (rowBits + 31) / 32 * 4;
    const std::uint64_t total = stride * std::uint64_t(l.height);
    // Beyond what any picture may hold the header is not believed: refused
    // as a picture (with the sizes), not as a lack of memory.
    if (checkMemory && (stride > kMaxPixelBytes || total > kMaxPixelBytes))
        throw EInvalidGraphic(
            Message{ErrorCode::PixelBudget, {std::to_string(total), std::to_string(kMaxPixelBytes)}});
    if (checkMemory)
        checkPixelMemoryBudget(total);

    if (f.colourSpace == kColourSpaceEmbedded && f.profileSize != 0) {
        // A profile outside the file is as good as none.
        const std::uint64_t start = kFileHeaderSize + f.profileOffset;
        if (start + f.profileSize <= fileSize) {
            l.profileOffset = start;
            l.profileSize = f.profileSize;
        }
    }

    if (l.encoding == BmpEncoding::Plain) {
        // The last row may come without its padding.
        const std::uint64_t needed = l.height == 0 ? 0 : total - stride + (rowBits + 7) / 8;
        if (needed > available)
            throw EReadError();
        l.dataSize = std::min(total, available);
    } else {
        // The stream runs to the file's end unless the header gives a smaller nonzero image size;
        // a larger image size is ignored.
        l.dataSize = available;
        if (f.imageSize != 0 && f.imageSize < available)
            l.dataSize = f.imageSize;
        // Example: a 200-byte stream allows 1,048,576 pixels, so a 2000 x 2000 picture is refused.
        if (checkMemory && std::uint64_t(l.width) * std::uint64_t(l.height) > maxRlePixels(l.dataSize))
            throw EInvalidGraphic(Message{ErrorCode::RleTooShort, {std::to_string(l.dataSize), std::to_string(l.width),
                                                                   std::to_string(l.height)}});
    }
    return l;
}

} // namespace graphics
