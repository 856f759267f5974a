// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/graphics/Bitmap.h"

#include "engine/graphics/ChannelField.h"
#include "engine/graphics/Draw.h"
#include "engine/graphics/Errors.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

namespace graphics {

// Bit15 is stored in 16-bit words and Device in 32 bits. Custom gives 0 because its depth is kept
// by the bitmap itself.
int bitsPerPixelOf(PixelFormat format)
{
    switch (format) {
    case PixelFormat::Bit1:
        return 1;
    case PixelFormat::Bit4:
        return 4;
    case PixelFormat::Bit8:
        return 8;
    case PixelFormat::Bit15:
    case PixelFormat::Bit16:
        return 16;
    case PixelFormat::Bit24:
        return 24;
    case PixelFormat::Device:
    case PixelFormat::Bit32:
        return 32;
    case PixelFormat::Custom:
        return 0;
    }
    // Reached only for a value outside the enumerators.
    return 0;
}

// Only Bit15 and Bit16 have masks of their own; every other format gets kMasks888.
static BitMasks masksOf(PixelFormat format)
{
    switch (format) {
    case PixelFormat::Bit15:
        return kMasks555;
    case PixelFormat::Bit16:
        return kMasks565;
    default:
        return kMasks888;
    }
}

// Bits are rounded up to a whole 32-bit word. For example, width 10 at 4 bpp is 40 bits, giving 2
// words and 8 bytes; width 3 at 24 bpp is 72 bits, giving 3 words and 12 bytes. Width 0 gives 0.
// The product is taken in 64 bits, so it cannot overflow before the limit check.
std::size_t strideFor(int width, int bitsPerPixel)
{
    if (width < 0 || bitsPerPixel <= 0)
        throw EOutOfResources();
    const auto bits = static_cast<unsigned long long>(width) * static_cast<unsigned>(bitsPerPixel);
    const unsigned long long bytes = ((bits + 31) / 32) * 4;
    if (bytes > kMaxPixelBytes)
        throw EOutOfResources();
    return static_cast<std::size_t>(bytes);
}

std::vector<PaletteEntry> defaultPalette(PixelFormat format)
{
    std::vector<PaletteEntry> p;
    switch (format) {
    case PixelFormat::Bit1:
        p = {{0, 0, 0}, {255, 255, 255}};
        break;
    case PixelFormat::Bit4: {
        // The 16 VGA colours, as (red, green, blue).
        static constexpr std::uint8_t vga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                                    {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
                                                    {192, 192, 192}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                                    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
        for (const auto& c : vga)
            p.push_back({c[2], c[1], c[0]});
        break;
    }
    case PixelFormat::Bit8: {
        // 6x6x6 colour cube, then a ramp of 40 greys: a halftone table.
        static constexpr std::uint8_t levels[6] = {0, 51, 102, 153, 204, 255};
        // The red loop is outermost, so entry 36r + 6g + b holds that cube colour. The 216 cube
        // entries plus 40 greys make 256.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    p.push_back({levels[b], levels[g], levels[r]});
        for (int i = 0; i < 40; ++i) {
            // Rounds i * 255 / 39 to the nearest integer: i = 0 gives 0, i = 1 gives 274 / 39 = 7,
            // and i = 39 gives 255.
            const auto v = static_cast<std::uint8_t>((i * 255 + 19) / 39);
            p.push_back({v, v, v});
        }
        break;
    }
    default:
        break;
    }
    return p;
}

Bitmap::Bitmap(int width, int height, PixelFormat format)
{
    // Custom has no depth or masks of its own, so it must come through customLayout or withLayout.
    if (format == PixelFormat::Custom)
        throw EInvalidGraphic();
    format_ = format;
    bitsPerPixel_ = bitsPerPixelOf(format);
    masks_ = masksOf(format);
    palette_ = defaultPalette(format);
    allocate(width, height);
}

Bitmap Bitmap::customLayout(int width, int height, int bitsPerPixel, BitMasks masks)
{
    if (bitsPerPixel != 16 && bitsPerPixel != 32)
        throw EInvalidGraphic();
    // Passes an empty palette; withLayout still checks that the masks are contiguous and fit in
    // the pixel.
    return withLayout(width, height, PixelFormat::Custom, bitsPerPixel, masks, {});
}

bool isContiguousMask(std::uint32_t mask)
{
    if (mask == 0)
        return true;
    // mask & -mask isolates the lowest set bit. Adding it to a single run carries the whole run
    // into one bit above it. For example, 0x07E0 + 0x20 = 0x800 is a power of two, so the mask is
    // accepted; 0x0505 + 1 = 0x0506 is not, so it is rejected. The 64-bit sum lets 0xFFFFFFFF + 1
    // reach 2^32 without wrapping.
    const std::uint32_t low = mask & (~mask + 1u);       // lowest set bit
    const std::uint64_t run = std::uint64_t(mask) + low; // a single run carries into one bit
    return (run & (run - 1)) == 0;
}

static bool masksFit(const BitMasks& m, int bitsPerPixel)
{
    // The guard avoids shifting 1u by 32. At 16 bits, outside is 0xFFFF0000, so any mask bit above
    // the pixel is rejected.
    const std::uint32_t outside = bitsPerPixel >= 32 ? 0u : ~((1u << bitsPerPixel) - 1u);
    for (std::uint32_t mask : {m.red, m.green, m.blue, m.alpha})
        if (!isContiguousMask(mask) || (mask & outside) != 0)
            return false;
    return true;
}

Bitmap Bitmap::withLayout(int width, int height, PixelFormat format, int bitsPerPixel, BitMasks masks,
                          std::vector<PaletteEntry> palette)
{
    Bitmap b;
    b.format_ = format;
    switch (format) {
    case PixelFormat::Bit16:
        // Bit16 accepts any masks whose green is the 565 field and which fit in 16 bits.
        if (bitsPerPixel != 16 || masks.green != kMasks565.green || !masksFit(masks, 16))
            throw EInvalidGraphic();
        b.masks_ = masks;
        break;
    case PixelFormat::Custom:
        // Custom-2 is a palette depth; it takes kMasks888 and ignores the masks given.
        if (bitsPerPixel == 2) {
            b.masks_ = kMasks888;
        } else if ((bitsPerPixel == 16 || bitsPerPixel == 32) && masksFit(masks, bitsPerPixel)) {
            b.masks_ = masks;
        } else {
            throw EInvalidGraphic();
        }
        break;
    default:
        if (bitsPerPixel != bitsPerPixelOf(format))
            throw EInvalidGraphic();
        b.masks_ = masksOf(format);
        break;
    }
    b.bitsPerPixel_ = bitsPerPixel;
    // The palette is kept only for index depths and trimmed to 2^depth entries (4 bits keeps the
    // first 16). A shorter palette is kept as it is.
    if (bitsPerPixel <= 8) {
        const std::size_t most = std::size_t(1) << bitsPerPixel;
        if (palette.size() > most)
            palette.resize(most);
        b.palette_ = std::move(palette);
    }
    b.allocate(width, height);
    return b;
}

void Bitmap::allocate(int width, int height)
{
    // Every check and the allocation happen before any member changes, and the new buffer is
    // swapped in only at the end, so a throw leaves the bitmap as it was.
    if (width < 0 || height < 0)
        throw EOutOfResources();
    const std::size_t stride = strideFor(width, bitsPerPixel_);
    // stride is at most 2 GiB and height below 2^31: the product fits.
    checkPixelMemoryBudget(static_cast<unsigned long long>(stride) * static_cast<unsigned>(height));
    PixelBytes pixels;
    try {
        pixels.resize(stride * static_cast<std::size_t>(height));
    } catch (const std::bad_alloc&) {
        // Allocation failure is reported as the same error as an oversized request.
        throw EOutOfResources();
    }
    pixels_.swap(pixels);
    width_ = width;
    height_ = height;
    stride_ = stride;
}

void Bitmap::setPixelFormat(PixelFormat format)
{
    // The same format is a no-op, except Custom, which always reaches the throw below.
    if (format == format_ && format != PixelFormat::Custom)
        return;
    if (format == PixelFormat::Custom)
        throw EInvalidGraphic();
    // The new bitmap has the target format's default palette, and the swap below also gives this
    // bitmap the new bitmap's null fileLayout.
    Bitmap converted(width_, height_, format);
    if (!empty())
        draw(converted, *this, 0, 0);
    swap(converted);
}

void Bitmap::setSize(int width, int height)
{
    if (width == width_ && height == height_)
        return;
    // Same layout and palette, fresh pixels: copying the old pixels first would be wasted.
    Bitmap resized;
    resized.format_ = format_;
    resized.bitsPerPixel_ = bitsPerPixel_;
    resized.masks_ = masks_;
    resized.palette_ = palette_;
    resized.allocate(width, height);
    // Only overlapping rows are copied, up to the shorter stride, and the rest stays zero from
    // allocate. For example, growing 24 bpp from width 5 (stride 16) to 10 (stride 32) copies 16
    // bytes per row. As in setPixelFormat, the swap leaves fileLayout null.
    const int rows = std::min(height, height_);
    const std::size_t bytes = std::min(resized.stride_, stride_);
    for (int y = 0; y < rows; ++y)
        std::copy_n(row(y).data(), bytes, resized.row(y).data());
    // A partial last byte of a sub-byte row may carry pixels beyond the new width;
    // they are never read, and the writer masks nothing it does not need to.
    swap(resized);
}

std::span<std::uint8_t> Bitmap::row(int y)
{
    // y is not checked; callers keep 0 <= y < height().
    return {pixels_.data() + static_cast<std::size_t>(y) * stride_, stride_};
}

std::span<const std::uint8_t> Bitmap::row(int y) const
{
    return {pixels_.data() + static_cast<std::size_t>(y) * stride_, stride_};
}

void Bitmap::setPalette(std::vector<PaletteEntry> palette)
{
    palette_ = std::move(palette);
}

void Bitmap::swap(Bitmap& other) noexcept
{
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    std::swap(format_, other.format_);
    std::swap(bitsPerPixel_, other.bitsPerPixel_);
    std::swap(stride_, other.stride_);
    std::swap(masks_, other.masks_);
    palette_.swap(other.palette_);
    pixels_.swap(other.pixels_);
    fileLayout_.swap(other.fileLayout_);
}

TColor Bitmap::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return clNone;
    const std::uint8_t* p = row(y).data();
    switch (bitsPerPixel_) {
    case 1:
    case 2:
    case 4:
    case 8: {
        // For example, at 4 bpp perByte is 2: x = 2 reads the high nibble of byte 1 (shift 4) and
        // x = 3 reads its low nibble (shift 0).
        const int perByte = 8 / bitsPerPixel_;
        const std::uint8_t byte = p[x / perByte];
        const int shift = (perByte - 1 - x % perByte) * bitsPerPixel_;
        const unsigned index = (byte >> shift) & ((1u << bitsPerPixel_) - 1u);
        // An index past a short palette reads as black rather than failing.
        if (index >= palette_.size())
            return clBlack;
        const PaletteEntry& e = palette_[index];
        return rgb(e.red, e.green, e.blue);
    }
    case 16: {
        // Little-endian word, and each channel is read through its mask with ChannelField.
        const std::uint32_t v = p[2 * x] | (std::uint32_t(p[2 * x + 1]) << 8);
        return rgb(ChannelField(masks_.red).toByte(v), ChannelField(masks_.green).toByte(v),
                   ChannelField(masks_.blue).toByte(v));
    }
    case 24:
        return rgb(p[3 * x + 2], p[3 * x + 1], p[3 * x]);
    case 32: {
        // The common B G R X layout reads its bytes directly; any other 32-bit masks go through
        // ChannelField.
        if (masks_ == kMasks888)
            return rgb(p[4 * x + 2], p[4 * x + 1], p[4 * x]);
        const std::uint32_t v = p[4 * x] | (std::uint32_t(p[4 * x + 1]) << 8) | (std::uint32_t(p[4 * x + 2]) << 16) |
                                (std::uint32_t(p[4 * x + 3]) << 24);
        return rgb(ChannelField(masks_.red).toByte(v), ChannelField(masks_.green).toByte(v),
                   ChannelField(masks_.blue).toByte(v));
    }
    default:
        return clNone;
    }
}

} // namespace graphics
