// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/colour/BitmapPaths.h"

#include "engine/graphics/Draw.h"
#include "engine/graphics/RowEncoder.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

namespace colour::paths {

using graphics::Bitmap;
using graphics::PixelFormat;
using graphics::TColor;

namespace {

TColor transformed(TColor c, const RowRule& rule)
{
    std::uint8_t pixel[3] = {graphics::blueOf(c), graphics::greenOf(c), graphics::redOf(c)};
    rule.apply(pixel, 1);
    return graphics::rgb(pixel[2], pixel[1], pixel[0]);
}

// A 1 x 1 bitmap of the same layout and table, through which single values are
// sent so that reading and storing follow the drawing's own rules.
Bitmap probeLike(const Bitmap& bitmap)
{
    return Bitmap::withLayout(1, 1, bitmap.pixelFormat(), bitmap.bitsPerPixel(), bitmap.masks(), bitmap.palette());
}

// Lookup per whole byte of packed indices: every index in the byte mapped.
std::array<std::uint8_t, 256> byteTable(const std::array<std::uint8_t, 256>& indexMap, int bitsPerPixel)
{
    std::array<std::uint8_t, 256> table{};
    const unsigned mask = (1u << bitsPerPixel) - 1u;
    for (unsigned byte = 0; byte < 256; ++byte) {
        unsigned out = 0;
        for (int shift = 0; shift < 8; shift += bitsPerPixel)
            out |= unsigned(indexMap[(byte >> shift) & mask]) << shift;
        table[byte] = static_cast<std::uint8_t>(out);
    }
    return table;
}

} // namespace

bool takesRowsInPlace(const Bitmap& bitmap)
{
    return bitmap.bitsPerPixel() == 24 || (bitmap.bitsPerPixel() == 32 && bitmap.masks() == graphics::kMasks888);
}

BitmapPass rowsInPlace(Bitmap& bitmap, const Rule& rule, const StopRequest& stop)
{
    const RowRule rowRule(rule, bitmap.bitsPerPixel() == 32 ? RowLayout::Bgrx : RowLayout::Bgr);
    const auto width = static_cast<std::size_t>(bitmap.width());
    WatchedRowRule watched(rowRule, width * static_cast<std::size_t>(bitmap.bitsPerPixel() / 8));
    for (int y = 0; y < bitmap.height(); ++y) {
        watched.apply(bitmap.row(y).data(), width);
        if (stopped(stop))
            return {false, watched.changed()};
    }
    return {true, watched.changed()};
}

BitmapPass indexed(Bitmap& bitmap, const RowRule& rule, const StopRequest& stop)
{
    const int bpp = bitmap.bitsPerPixel();
    const int shift = 8 - bpp; // the first pixel of a byte sits in its high bits
    Bitmap probe = probeLike(bitmap);
    std::uint8_t& probeByte = probe.row(0)[0];
    std::array<std::uint8_t, 256> indexMap{};
    // Whether a pixel of this index shows another colour afterwards: drawing
    // may move it to an earlier entry of the same colour, which is no change.
    std::array<bool, 256> recoloured{};
    bool anyRecoloured = false;
    for (unsigned index = 0; index < (1u << bpp); ++index) {
        probeByte = static_cast<std::uint8_t>(index << shift);
        const TColor before = probe.pixel(0, 0);
        graphics::setPixel(probe, 0, 0, transformed(before, rule));
        indexMap[index] = static_cast<std::uint8_t>(probeByte >> shift);
        recoloured[index] = probe.pixel(0, 0) != before;
        anyRecoloured = anyRecoloured || recoloured[index];
    }

    // Pixels are looked at only until the first that changes colour.
    bool changed = false;
    const std::size_t width = static_cast<std::size_t>(bitmap.width());
    if (bpp == 8) {
        for (int y = 0; y < bitmap.height(); ++y) {
            std::uint8_t* row = bitmap.row(y).data();
            if (anyRecoloured && !changed)
                for (std::size_t x = 0; x < width && !changed; ++x)
                    changed = recoloured[row[x]];
            for (std::size_t x = 0; x < width; ++x)
                row[x] = indexMap[row[x]];
            if (stopped(stop))
                return {false, changed};
        }
        return {true, changed};
    }
    const std::array<std::uint8_t, 256> table = byteTable(indexMap, bpp);
    const std::size_t perByte = static_cast<std::size_t>(8 / bpp);
    const std::size_t fullBytes = width / perByte;
    const std::size_t rest = width % perByte; // pixels in a last, partly used byte
    const unsigned indexMask = (1u << bpp) - 1u;
    // Whether a byte's pixels, its first `pixels` of them, include one that changes colour.
    const auto byteRecoloured = [&](std::uint8_t byte, std::size_t pixels) {
        for (std::size_t i = 0; i < pixels; ++i)
            if (recoloured[(byte >> (8 - bpp * static_cast<int>(i + 1))) & indexMask])
                return true;
        return false;
    };
    // Bits of the last byte beyond the width are not pixels and keep their values.
    const auto unused = static_cast<std::uint8_t>((1u << (8 - rest * static_cast<std::size_t>(bpp))) - 1u);
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* row = bitmap.row(y).data();
        if (anyRecoloured && !changed) {
            for (std::size_t i = 0; i < fullBytes && !changed; ++i)
                changed = table[row[i]] != row[i] && byteRecoloured(row[i], perByte);
            changed = changed || (rest != 0 && byteRecoloured(row[fullBytes], rest));
        }
        for (std::size_t i = 0; i < fullBytes; ++i)
            row[i] = table[row[i]];
        if (rest != 0) {
            std::uint8_t& last = row[fullBytes];
            last = static_cast<std::uint8_t>((table[last] & ~unused) | (last & unused));
        }
        if (stopped(stop))
            return {false, changed};
    }
    return {true, changed};
}

BitmapPass throughWorkingCopy(Bitmap& bitmap, const RowRule& rule, const StopRequest& stop)
{
    Bitmap work(bitmap.width(), bitmap.height(), PixelFormat::Bit24);
    graphics::draw(work, bitmap, 0, 0);
    const auto width = static_cast<std::size_t>(work.width());
    for (int y = 0; y < work.height(); ++y) {
        rule.apply(work.row(y).data(), width);
        if (stopped(stop))
            return {false, false};
    }
    // Drawn back as draw() does, a row at a time, so that each stored row can
    // be compared with what it held while it is in the cache: a colour the
    // rule changed may still round to the value the pixel had.
    graphics::RowEncoder encoder(bitmap, true);
    const std::size_t used = width * static_cast<std::size_t>(bitmap.bitsPerPixel() / 8);
    std::vector<std::uint8_t> before(used);
    bool changed = false;
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* row = bitmap.row(y).data();
        if (!changed)
            std::memcpy(before.data(), row, used);
        encoder.encode(y, 0, bitmap.width(), work.row(y).data());
        changed = changed || std::memcmp(before.data(), row, used) != 0;
    }
    return {true, changed};
}

} // namespace colour::paths
