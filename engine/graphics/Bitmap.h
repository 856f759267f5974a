// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// An in-memory bitmap in one of the PixelFormat layouts. Rows are held top-down
// (row 0 is the top row) and padded to a multiple of 4 bytes, each row in the
// byte layout a BMP file uses for that depth, so the codec copies rows as they are.
//
//   Device, Bit32, Custom-32: 4 bytes per pixel, B G R X (Custom: per its masks)
//   Bit24:                    3 bytes per pixel, B G R
//   Bit15, Bit16, Custom-16:  one little-endian 16-bit word per pixel, per masks()
//   Bit1, Bit4, Bit8:         palette indices, most significant bits first
//   Custom-2:                 2-bit palette indices (a rare depth some files use)
//
// Not thread-safe; a bitmap belongs to one thread at a time.

#include "engine/graphics/Color.h"
#include "engine/graphics/PixelFormat.h"
#include "engine/graphics/PixelMemory.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace graphics {

struct PaletteEntry {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// Bit-field masks of a 16- or 32-bit layout. alpha is kept for the file but
// carries no meaning here: these programs have no transparency, and drawing
// sets alpha bits opaque.
struct BitMasks {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
    std::uint32_t alpha = 0;
    friend bool operator==(const BitMasks&, const BitMasks&) = default;
};

inline constexpr BitMasks kMasks555{0x7C00, 0x03E0, 0x001F, 0};
inline constexpr BitMasks kMasks565{0xF800, 0x07E0, 0x001F, 0};
inline constexpr BitMasks kMasks888{0x00FF0000, 0x0000FF00, 0x000000FF, 0};

// Largest bitmap this layer will allocate, in pixel-data bytes. Anything that
// asks for more fails with EOutOfResources before allocating.
inline constexpr std::size_t kMaxPixelBytes = std::size_t(1) << 31; // 2 GiB

// Pixel storage: memory comes zeroed (PixelMemory.h: huge pages for large
// blocks) and elements are not value-initialised again, so a decoder writes
// each byte once.
template <class T> struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U> ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocatePixelMemory(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { freePixelMemory(p, n * sizeof(T)); }
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U> friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator<U>&) noexcept
    {
        return true;
    }
};

using PixelBytes = std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>>;

// What a bitmap read from a BMP file keeps of that file so that saving writes
// it back as it was (BmpFileLayout.h).
struct BmpFileLayout;

class Bitmap {
  public:
    // An empty (0 x 0) device-dependent bitmap.
    Bitmap() = default;

    // A bitmap of the given size and format, pixels zero (black, or palette entry 0),
    // with the format's default palette. Custom needs customLayout().
    Bitmap(int width, int height, PixelFormat format);

    // A Custom bitmap with explicit depth (16 or 32) and masks.
    static Bitmap customLayout(int width, int height, int bitsPerPixel, BitMasks masks);

    // A bitmap in the exact layout a file describes, pixels zero. Accepted:
    // the fixed formats with their own depth (masks ignored, except that Bit16
    // keeps any masks whose green is 0x07E0); Custom with 16 or 32 bits and
    // masks, or 2 bits and a palette. Masks must be contiguous runs of bits
    // inside the pixel. Anything else throws EInvalidGraphic.
    static Bitmap withLayout(int width, int height, PixelFormat format, int bitsPerPixel, BitMasks masks,
                             std::vector<PaletteEntry> palette);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    PixelFormat pixelFormat() const { return format_; }
    int bitsPerPixel() const { return bitsPerPixel_; }
    std::size_t stride() const { return stride_; } // bytes per row, multiple of 4

    // Changes the layout. An empty bitmap just takes the format; a bitmap with
    // pixels converts them (drawing rules of draw.h). Custom is not accepted
    // here (use customLayout); Device stores 32-bit.
    void setPixelFormat(PixelFormat format);

    // Changes the size, keeping format and palette. Pixels that stay inside keep
    // their values; new pixels are zero.
    void setWidth(int width) { setSize(width, height_); }
    void setHeight(int height) { setSize(width_, height); }
    void setSize(int width, int height);

    // Row y, 0 = top, stride() bytes long (padding included).
    std::span<std::uint8_t> row(int y);
    std::span<const std::uint8_t> row(int y) const;
    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    std::size_t dataSize() const { return pixels_.size(); }

    // Colour table of Bit1/Bit4/Bit8 and Custom-2 (2^depth entries at most; may be
    // shorter: indices past its end read as black).
    const std::vector<PaletteEntry>& palette() const { return palette_; }
    void setPalette(std::vector<PaletteEntry> palette);

    // Masks of the 15/16/32-bit and Custom layouts (fixed ones for Bit15, Bit16, Bit32, Device).
    const BitMasks& masks() const { return masks_; }

    // The explicit colour 0x00BBGGRR of pixel (x, y); clNone outside the bitmap.
    TColor pixel(int x, int y) const;

    // Exchanges contents in O(1).
    void swap(Bitmap& other) noexcept;

    // The layout of the file the bitmap was read from; null for a new, pasted
    // or drawn picture. Copies share it. Saving uses it only while the bitmap
    // still has the size and layout the file gave it.
    const std::shared_ptr<const BmpFileLayout>& fileLayout() const { return fileLayout_; }
    void setFileLayout(std::shared_ptr<const BmpFileLayout> layout) { fileLayout_ = std::move(layout); }

    // Same picture: size, layout, palette and pixel bytes (where it came from
    // does not count).
    friend bool operator==(const Bitmap& a, const Bitmap& b)
    {
        return a.width_ == b.width_ && a.height_ == b.height_ && a.format_ == b.format_ &&
               a.bitsPerPixel_ == b.bitsPerPixel_ && a.stride_ == b.stride_ && a.masks_ == b.masks_ &&
               a.palette_ == b.palette_ && a.pixels_ == b.pixels_;
    }

  private:
    void allocate(int width, int height); // zeroed pixels, checks limits

    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::Device;
    int bitsPerPixel_ = 32;
    std::size_t stride_ = 0;
    BitMasks masks_ = kMasks888;
    std::vector<PaletteEntry> palette_;
    PixelBytes pixels_;
    std::shared_ptr<const BmpFileLayout> fileLayout_;
};

// True for a mask that is one contiguous run of set bits, or zero.
bool isContiguousMask(std::uint32_t mask);

// Bits per pixel for a fixed format (Custom: 0, the bitmap knows).
int bitsPerPixelOf(PixelFormat format);

// Row length in bytes, padded to 4; throws EOutOfResources on overflow.
std::size_t strideFor(int width, int bitsPerPixel);

// Default palette for a new palette bitmap: black/white, the 16 VGA colours,
// or a 256-entry halftone table.
std::vector<PaletteEntry> defaultPalette(PixelFormat format);

} // namespace graphics
