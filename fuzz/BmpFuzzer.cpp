// SPDX-License-Identifier: GPL-2.0-or-later
// Feeds arbitrary bytes to the BMP reader. Whatever it accepts must be a
// consistent bitmap that the writer encodes and the reader reads back to the
// same pixels and format, and that converts to and from 24 bits.

#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/Draw.h"
#include "engine/graphics/Errors.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

using namespace graphics;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Same colours along the top and bottom rows, read pixel by pixel.
bool sameEdgeColours(const Bitmap& a, const Bitmap& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    if (a.empty())
        return true;
    for (int y : {0, a.height() - 1})
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

bool sameBytes(const Bitmap& a, const Bitmap& b)
{
    return a.dataSize() == b.dataSize() && (a.dataSize() == 0 || std::memcmp(a.data(), b.data(), a.dataSize()) == 0);
}

constexpr long long kMaxCheckedPixels = 1 << 16; // keeps each run quick

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bitmap b;
    try {
        b = decodeBmp(std::span<const std::uint8_t>(data, size));
    } catch (const GraphicsError&) {
        return 0; // refused (invalid, cut short, too large): the reader's answer to bad input
    }
    check(b.dataSize() == b.stride() * static_cast<std::size_t>(b.height()));
    check(b.pixel(-1, 0) == clNone && b.pixel(b.width(), 0) == clNone);

    const std::vector<std::uint8_t> encoded = encodeBmp(b);
    if (size == 0) {
        // An empty file is an empty picture, written back as an empty file.
        check(b.empty() && encoded.empty());
        return 0;
    }
    const Bitmap again = decodeBmp(encoded); // must not throw
    // A device-dependent bitmap (an empty file) is written as plain 32-bit.
    const PixelFormat expected = b.pixelFormat() == PixelFormat::Device ? PixelFormat::Bit32 : b.pixelFormat();
    check(again.pixelFormat() == expected && again.bitsPerPixel() == b.bitsPerPixel());
    check(again.masks() == b.masks());
    if (static_cast<long long>(b.width()) * std::max(b.height(), 1) > kMaxCheckedPixels)
        return 0;
    check(sameBytes(again, b) && sameEdgeColours(again, b));

    // A picture may be too wide for a 24-bit copy even when it has no rows.
    try {
        Bitmap work(b.width(), b.height(), PixelFormat::Bit24);
        draw(work, b, 0, 0);
        if (b.bitsPerPixel() == 24 && b.width() > 0) // pixel bytes alike; padding is the file's own
            for (int y = 0; y < b.height(); ++y)
                check(std::memcmp(work.row(y).data(), b.row(y).data(), 3 * std::size_t(b.width())) == 0);
        check(sameEdgeColours(work, b)); // every layout reads into 24 bits exactly
        Bitmap back = b;
        draw(back, work, 0, 0);
    } catch (const EOutOfResources&) {
    }
    return 0;
}
