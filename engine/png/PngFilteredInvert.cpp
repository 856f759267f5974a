// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/png/PngFilteredInvert.h"

#include "engine/colour/ChannelRule.h"
#include "engine/png/PngFilters.h"

#include <algorithm>
#include <vector>

namespace png {

namespace {

// The filtered bytes of one row, inverted in place. Bit k of colourBytes:
// whether byte k of a pixel belongs to a colour sample (all set: no alpha).
// row and above: the row's samples and those of the row above before
// inverting (average rows below the first).
void invertRow(int type, bool first, std::uint8_t* f, std::size_t length, std::size_t bpp, unsigned colourBytes,
               const std::uint8_t* row, const std::uint8_t* above)
{
    const std::size_t head = std::min(bpp, length);
    const bool allColour = colourBytes == (1u << bpp) - 1;
    const auto each = [&](std::size_t from, std::size_t to, auto map) {
        if (allColour) {
            for (std::size_t i = from; i < to; ++i)
                f[i] = static_cast<std::uint8_t>(map(i, f[i]));
            return;
        }
        std::size_t k = from % bpp;
        for (std::size_t i = from; i < to; ++i) {
            if ((colourBytes >> k) & 1u)
                f[i] = static_cast<std::uint8_t>(map(i, f[i]));
            k = k + 1 == bpp ? 0 : k + 1;
        }
    };
    const auto complement = [](std::size_t, unsigned v) { return ~v; };
    const auto negate = [](std::size_t, unsigned v) { return 0u - v; };
    const auto halfFromOne = [](std::size_t, unsigned v) { return 128u - v; };
    switch (type) {
    case 0:
        each(0, length, complement);
        break;
    case 1:
        each(0, head, complement);
        each(head, length, negate);
        break;
    case 2:
        if (first)
            each(0, length, complement);
        else
            each(0, length, negate);
        break;
    case 3:
        if (first) {
            each(0, head, complement);
            each(head, length, halfFromOne);
        } else {
            each(0, head, halfFromOne);
            each(head, length, [&](std::size_t i, unsigned v) { return 0u - v + ((row[i - bpp] + above[i]) & 1u); });
        }
        break;
    default: // Paeth
        if (first)
            each(0, head, complement);
        each(first ? head : 0, length, negate);
        break;
    }
}

} // namespace

bool invertsFiltered(const PngLayout& layout)
{
    return !layout.interlaced && layout.colourType != ColourType::Palette &&
           (layout.bitDepth == 8 || layout.bitDepth == 16);
}

void invertFiltered(PngImage& image)
{
    const PngLayout& layout = image.layout;
    const std::size_t rowBytes = layout.rowBytes();
    const std::size_t bytesPerSample = std::size_t(layout.bitDepth) / 8;
    const std::size_t bpp = std::size_t(layout.channels()) * bytesPerSample;
    const bool alpha = layout.colourType == ColourType::GreyAlpha || layout.colourType == ColourType::Rgba;
    unsigned colourBytes = (1u << bpp) - 1;
    if (alpha)
        colourBytes >>= bytesPerSample; // alpha is the last sample of a pixel

    // An average row below the first needs its own samples and those above
    // it, which need the rows above them back to one that holds its samples
    // alone (none, sub, or the first row): only those rows are unfiltered,
    // into two rows of scratch.
    const auto typeOf = [&](std::size_t y) { return image.pixels[y * (rowBytes + 1)]; };
    std::vector<bool> needed(layout.height, false);
    for (std::size_t y = layout.height; y-- > 1;) {
        if (typeOf(y) != 3 || needed[y])
            continue;
        std::size_t from = y - 1;
        while (from > 0 && typeOf(from) != 0 && typeOf(from) != 1)
            --from;
        for (std::size_t r = from; r <= y && !needed[r]; ++r)
            needed[r] = true;
    }
    std::vector<std::uint8_t> row(rowBytes);
    std::vector<std::uint8_t> above(rowBytes);

    for (std::size_t y = 0; y < layout.height; ++y) {
        std::uint8_t* filtered = image.pixels.data() + y * (rowBytes + 1);
        const int type = filtered[0];
        if (needed[y]) {
            // A row whose row above was not unfiltered holds its samples alone.
            std::swap(row, above);
            unfilterRow(type, filtered + 1, row.data(), y == 0 ? nullptr : above.data(), rowBytes, bpp);
        }
        invertRow(type, y == 0, filtered + 1, rowBytes, bpp, colourBytes, row.data(), above.data());
    }

    if (image.transparentKey) {
        const int n = layout.colourChannels();
        unsigned key[3] = {(*image.transparentKey)[0], (*image.transparentKey)[1], (*image.transparentKey)[2]};
        colour::ChannelRule(colour::Rule{colour::Operation::Invert}, layout.bitDepth).apply(key, n);
        for (int i = 0; i < 3; ++i)
            (*image.transparentKey)[std::size_t(i)] = static_cast<std::uint16_t>(key[n == 1 ? 0 : i]);
        image.keyChanged = true;
    }
    image.pixelsChanged = image.pixelsChanged || (layout.width > 0 && layout.height > 0);
}

} // namespace png
