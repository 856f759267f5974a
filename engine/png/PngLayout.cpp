// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/png/PngLayout.h"

#include "engine/png/PngError.h"

namespace png {

namespace {

// The colour type and bit depth pairs that IHDR may hold. A type value outside the enum falls
// through to false, so parseHeader refuses it.
bool depthAllowed(ColourType type, int depth)
{
    switch (type) {
    case ColourType::Grey:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case ColourType::Palette:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case ColourType::Rgb:
    case ColourType::GreyAlpha:
    case ColourType::Rgba:
        return depth == 8 || depth == 16;
    }
    return false;
}

} // namespace

// A colour type outside the enum gives 1, the same count as grey and palette.
int PngLayout::channels() const
{
    switch (colourType) {
    case ColourType::Grey:
    case ColourType::Palette:
        return 1;
    case ColourType::GreyAlpha:
        return 2;
    case ColourType::Rgb:
        return 3;
    case ColourType::Rgba:
        return 4;
    }
    return 1;
}

PngLayout parseHeader(std::span<const std::uint8_t> ihdr)
{
    // The length is checked before any byte is read, so every be32 and ihdr[] index below stays
    // within the 13 bytes.
    if (ihdr.size() != 13)
        refuse(graphics::ErrorCode::PngHeaderLength);
    // Four bytes from i, most significant first: 00 00 01 00 gives 256.
    const auto be32 = [&](std::size_t i) {
        return (std::uint32_t(ihdr[i]) << 24) | (std::uint32_t(ihdr[i + 1]) << 16) | (std::uint32_t(ihdr[i + 2]) << 8) |
               ihdr[i + 3];
    };
    PngLayout layout;
    layout.width = be32(0);
    layout.height = be32(4);
    layout.bitDepth = ihdr[8];
    const std::uint8_t type = ihdr[9];
    // The limit is 2^31 - 1 for each side. A value of 0x80000000 or above is refused, and so is
    // zero.
    if (layout.width == 0 || layout.height == 0 || layout.width > 0x7FFFFFFFu || layout.height > 0x7FFFFFFFu)
        refuse(graphics::ErrorCode::PngSizeOutOfRange);
    // The type byte is checked before the cast, so layout.colourType only ever holds one of the
    // five listed values.
    if (type != 0 && type != 2 && type != 3 && type != 4 && type != 6)
        refuse(graphics::ErrorCode::PngColourType);
    layout.colourType = static_cast<ColourType>(type);
    if (!depthAllowed(layout.colourType, layout.bitDepth))
        refuse(graphics::ErrorCode::PngBitDepth);
    // Byte 10 (compression method) and byte 11 (filter method) must be 0. Byte 12 (interlace
    // method) may be 0 or 1; any other value is refused.
    if (ihdr[10] != 0 || ihdr[11] != 0 || ihdr[12] > 1)
        refuse(graphics::ErrorCode::PngMethod);
    layout.interlaced = ihdr[12] == 1;
    return layout;
}

std::string describeLayout(const PngLayout& layout, bool hasTransparencyChunk)
{
    // Builds text such as "PNG palette 4-bit, tRNS, interlaced". The bit depth is written as a
    // number, and the two flags are added in a fixed order.
    std::string text = "PNG ";
    switch (layout.colourType) {
    case ColourType::Grey:
        text += "grey";
        break;
    case ColourType::Rgb:
        text += "RGB";
        break;
    case ColourType::Palette:
        text += "palette";
        break;
    case ColourType::GreyAlpha:
        text += "grey+alpha";
        break;
    case ColourType::Rgba:
        text += "RGBA";
        break;
    }
    text += " " + std::to_string(layout.bitDepth) + "-bit";
    if (hasTransparencyChunk)
        text += ", tRNS";
    if (layout.interlaced)
        text += ", interlaced";
    return text;
}

} // namespace png
