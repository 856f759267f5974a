// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/png/PngProcess.h"

#include "engine/colour/ChannelRule.h"
#include "engine/colour/Refused.h"
#include "engine/colour/RowRule.h"
#include "engine/png/PngFilteredInvert.h"
#include "engine/png/PngSamples.h"

#include <cstdlib>
#include <limits>

namespace png {

using colour::ChannelRule;
using colour::ERefused;
using colour::Rule;

namespace {

// RGB 8-bit rows without a transparent key take the row kernels of the bitmaps.
bool takesRgb8Rows(const PngImage& image, const Rule& rule)
{
    // Only 8-bit RGB with no tRNS key, and a rule that fitsEightBits accepts, takes the row
    // kernel. The kernel does no key check, which is why pictures with a key go to processPixels.
    return image.layout.colourType == ColourType::Rgb && image.layout.bitDepth == 8 && !image.transparentKey &&
           colour::fitsEightBits(rule);
}

// Whether a pixel changed.
bool processRgb8Rows(PngImage& image, const Rule& rule)
{
    // Rows are handed to the kernel one at a time. WatchedRowRule records whether any byte of a
    // row changed.
    const colour::RowRule rowRule(rule, colour::RowLayout::Rgb);
    colour::WatchedRowRule watched(rowRule, image.layout.rowBytes());
    for (std::uint32_t y = 0; y < image.layout.height; ++y)
        watched.apply(image.row(y), image.layout.width);
    return watched.changed();
}

// Whether a pixel changed (the key is marked by keyChanged).
bool processPixels(PngImage& image, const ChannelRule& rule)
{
    const PngLayout& layout = image.layout;
    const int n = layout.colourChannels();
    const int channels = layout.channels();
    const int depth = layout.bitDepth;
    // The key is mapped by the rule once, before the pixels. For grey only element 0 takes part,
    // because sameAs compares only the first channel when n is 1.
    std::array<unsigned, 3> oldKey{};
    std::array<unsigned, 3> newKey{};
    if (image.transparentKey) {
        for (int i = 0; i < 3; ++i)
            oldKey[std::size_t(i)] = newKey[std::size_t(i)] = (*image.transparentKey)[std::size_t(i)];
        rule.apply(newKey.data(), n);
    }
    const auto sameAs = [n](const unsigned* ch, const std::array<unsigned, 3>& key) {
        return ch[0] == key[0] && (n == 1 || (ch[1] == key[1] && ch[2] == key[2]));
    };
    bool changed = false;
    for (std::uint32_t y = 0; y < layout.height; ++y) {
        std::uint8_t* row = image.row(y);
        for (std::size_t x = 0; x < layout.width; ++x) {
            const std::size_t first = x * std::size_t(channels);
            unsigned ch[3];
            for (int i = 0; i < n; ++i)
                ch[i] = sampleAt(row, first + std::size_t(i), depth);
            // wasKey is taken before the rule runs. A pixel that was the key may become the new
            // key, since it stays transparent. An opaque pixel whose result equals the new key
            // would turn transparent, so the whole operation is refused mid-picture instead.
            const bool wasKey = image.transparentKey && sameAs(ch, oldKey);
            // For grey, slots 1 and 2 are zero. They are never compared, because sameAs stops at
            // the first channel when n is 1.
            const std::array<unsigned, 3> before{ch[0], n == 3 ? ch[1] : 0u, n == 3 ? ch[2] : 0u};
            rule.apply(ch, n);
            if (image.transparentKey && !wasKey && sameAs(ch, newKey))
                throw ERefused({graphics::ErrorCode::TransparentKeyHit, {}});
            // A pixel the rule leaves alone is not written back, so an identity rule returns false
            // and leaves the row bytes untouched.
            if (sameAs(ch, before))
                continue;
            changed = true;
            for (int i = 0; i < n; ++i)
                setSampleAt(row, first + std::size_t(i), depth, ch[i]);
        }
    }
    // The key is stored only if its mapped value differs. For grey, the single value is copied
    // into all three slots so they stay equal.
    if (image.transparentKey && newKey != oldKey) {
        for (int i = 0; i < 3; ++i)
            (*image.transparentKey)[std::size_t(i)] = static_cast<std::uint16_t>(newKey[std::size_t(i)]);
        if (n == 1)
            (*image.transparentKey)[1] = (*image.transparentKey)[2] = (*image.transparentKey)[0];
        image.keyChanged = true;
    }
    return changed;
}

// Palette entries go through the rule at 8 bits per channel. paletteChanged is set only when an
// entry really differs. Pixel indices are not touched.
void processPaletteEntries(PngImage& image, const ChannelRule& rule)
{
    for (PaletteColour& entry : image.palette) {
        unsigned ch[3] = {entry.red, entry.green, entry.blue};
        rule.apply(ch, 3);
        const PaletteColour result{static_cast<std::uint8_t>(ch[0]), static_cast<std::uint8_t>(ch[1]),
                                   static_cast<std::uint8_t>(ch[2])};
        if (result != entry) {
            entry = result;
            image.paletteChanged = true;
        }
    }
}

// Each index to the entry nearest its colour's result, among the entries of
// its own transparency; an index whose colour stays, or whose nearest entry
// has its own colour, keeps its index. Whether a pixel's index changed.
bool remapIndices(PngImage& image, const ChannelRule& wideRule)
{
    // map starts as the identity over all 256 indices. A pixel index beyond the palette's size
    // therefore keeps its value.
    const std::size_t count = image.palette.size();
    std::array<unsigned, 256> map{};
    for (unsigned i = 0; i < 256; ++i)
        map[i] = i;
    for (std::size_t i = 0; i < count; ++i) {
        const PaletteColour& e = image.palette[i];
        // 8 bits become 16 by multiplying by 257, which repeats the byte: 0xAB becomes 0xABAB and
        // 255 becomes 65535.
        unsigned target[3] = {e.red * 257u, e.green * 257u, e.blue * 257u};
        wideRule.apply(target, 3);
        // An entry the rule leaves as it is keeps its index, with no search.
        if (target[0] == e.red * 257u && target[1] == e.green * 257u && target[2] == e.blue * 257u)
            continue;
        std::uint64_t best = std::numeric_limits<std::uint64_t>::max();
        for (std::size_t j = 0; j < count; ++j) {
            // Only entries with the same alpha as entry i are candidates, so i itself always
            // qualifies and a best entry is always found. The distance is the squared difference
            // at 16 bits. Because the comparison is strict, the lowest index wins a tie.
            if (image.alphaOfIndex(j) != image.alphaOfIndex(i))
                continue;
            const PaletteColour& c = image.palette[j];
            const auto d = [](unsigned a, unsigned b) {
                const std::int64_t diff = std::int64_t(a) - std::int64_t(b);
                return std::uint64_t(diff * diff);
            };
            const std::uint64_t distance =
                d(target[0], c.red * 257u) + d(target[1], c.green * 257u) + d(target[2], c.blue * 257u);
            if (distance < best) {
                best = distance;
                map[i] = static_cast<unsigned>(j);
            }
        }
        // If the nearest entry has exactly entry i's colour, the index stays i, so duplicates in
        // the palette never cause index changes.
        if (image.palette[map[i]] == e) // a duplicate of its own entry
            map[i] = static_cast<unsigned>(i);
    }
    // When no index moves, the pixel rows are not scanned at all.
    bool identity = true;
    for (std::size_t i = 0; i < count; ++i)
        identity = identity && map[i] == i;
    if (identity)
        return false;
    const int depth = image.layout.bitDepth;
    bool changed = false;
    for (std::uint32_t y = 0; y < image.layout.height; ++y) {
        std::uint8_t* row = image.row(y);
        for (std::size_t x = 0; x < image.layout.width; ++x) {
            // Each index is read at the picture's depth, at most 8 bits, so it always falls inside
            // the 256-entry map.
            const unsigned index = sampleAt(row, x, depth);
            if (map[index] == index)
                continue;
            changed = true;
            setSampleAt(row, x, depth, map[index]);
        }
    }
    return changed;
}

} // namespace

bool processPng(PngImage& image, const Rule& rule, bool paletteOnly)
{
    const bool palette = image.layout.colourType == ColourType::Palette;
    // A non-palette picture is refused under paletteOnly before anything is unfiltered or changed.
    if (paletteOnly && !palette)
        throw ERefused({graphics::ErrorCode::NoPalette, {}});
    if (image.pixelsFiltered) {
        // Invert works on the still-filtered rows, and the flags it sets form the result. Every
        // other operation unfilters the rows first.
        if (rule.operation == colour::Operation::Invert) {
            invertFiltered(image);
            return image.pixelsChanged || image.keyChanged;
        }
        unfilterPixels(image);
    }
    bool pixels = false;
    // The depth given to ChannelRule follows what is compared. It is 8 for palette entries and 16
    // for remapping, to match the ×257 targets; otherwise it is the picture's own depth.
    if (palette && paletteOnly)
        processPaletteEntries(image, ChannelRule(rule, 8));
    else if (palette)
        pixels = remapIndices(image, ChannelRule(rule, 16));
    else if (takesRgb8Rows(image, rule))
        pixels = processRgb8Rows(image, rule);
    else
        pixels = processPixels(image, ChannelRule(rule, image.layout.bitDepth));
    // This is an OR, so a pixelsChanged that was already true, such as one set by pngOfBitmap,
    // stays true.
    image.pixelsChanged = image.pixelsChanged || pixels;
    return pixels || image.paletteChanged || image.keyChanged;
}

std::uint64_t countChangedPixels(const PngImage& before, const PngImage& after)
{
    // Rows changed while still filtered were inverted, which changes every
    // pixel's colour; otherwise the samples are compared, unfiltered on a
    // copy only where they are not yet.
    if (after.pixelsFiltered && after.pixelsChanged)
        return std::uint64_t(after.layout.width) * after.layout.height;
    // Both pictures are unfiltered on copies, then compared again. Neither copy is filtered, so
    // the recursion reaches the comparison below.
    if (before.pixelsFiltered || after.pixelsFiltered) {
        PngImage unfilteredBefore = before;
        PngImage unfilteredAfter = after;
        unfilterPixels(unfilteredBefore);
        unfilterPixels(unfilteredAfter);
        return countChangedPixels(unfilteredBefore, unfilteredAfter);
    }
    const PngLayout& layout = before.layout;
    const int channels = layout.channels();
    const int depth = layout.bitDepth;
    const bool palette = layout.colourType == ColourType::Palette;
    // The colour and alpha of an index are packed into 32 bits. Because palette pixels are
    // compared by colour, a remap to an entry with the same colour counts as no change. An index
    // past the palette's end gives zero colour.
    const auto colourOf = [](const PngImage& image, unsigned index) {
        const PaletteColour c = index < image.palette.size() ? image.palette[index] : PaletteColour{};
        return std::uint32_t(c.red) | (std::uint32_t(c.green) << 8) | (std::uint32_t(c.blue) << 16) |
               (std::uint32_t(image.alphaOfIndex(index)) << 24);
    };
    std::uint64_t changed = 0;
    for (std::uint32_t y = 0; y < layout.height; ++y) {
        const std::uint8_t* a = before.row(y);
        const std::uint8_t* b = after.row(y);
        for (std::size_t x = 0; x < layout.width; ++x) {
            bool differs = false;
            if (palette) {
                differs = colourOf(before, sampleAt(a, x, depth)) != colourOf(after, sampleAt(b, x, depth));
            } else {
                // Every channel is compared, alpha included, stopping at the first difference.
                for (int i = 0; i < channels && !differs; ++i) {
                    const std::size_t s = x * std::size_t(channels) + std::size_t(i);
                    differs = sampleAt(a, s, depth) != sampleAt(b, s, depth);
                }
            }
            changed += differs ? 1 : 0;
        }
    }
    return changed;
}

} // namespace png
