// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing between layouts: the nearest palette entry, rounding into bit
// fields, clipping, and the table-driven paths agreeing with single pixels.

#include "engine/graphics/Draw.h"
#include "engine/graphics/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>

using namespace graphics;

namespace {

// Layout: the name labels failures, and make builds a fresh bitmap of the given width and height
// in one layout.
struct Layout {
    const char* name;
    std::function<Bitmap(int, int)> make;
};

// Values wrap through the uint8_t casts, so any n gives entries. For example, i = 5 gives 265→9,
// 512→0 and 255−145 = 110.
std::vector<PaletteEntry> somePalette(std::size_t n)
{
    std::vector<PaletteEntry> p;
    for (std::size_t i = 0; i < n; ++i)
        p.push_back({static_cast<std::uint8_t>(i * 53), static_cast<std::uint8_t>(i * 101 + 7),
                     static_cast<std::uint8_t>(255 - i * 29)});
    return p;
}

// Built once and shared by every test. It covers packed palettes, an 8-bit palette of only 40
// entries, a 2-bit custom palette of 4 entries, 5-5-5 and 5-6-5 with normal and swapped channel
// order, 4-4-4-4 with alpha, 24 and 32 bits, Device, 10-10-10-2 with alpha and 32 bits with red in
// the low byte.
const std::vector<Layout>& layouts()
{
    static const std::vector<Layout> all = {
        {"Bit1", [](int w, int h) { return Bitmap(w, h, PixelFormat::Bit1); }},
        {"Bit4", [](int w, int h) { return Bitmap(w, h, PixelFormat::Bit4); }},
        {"Bit8", [](int w, int h) { return Bitmap(w, h, PixelFormat::Bit8); }},
        {"Bit8short", [](int w, int h) { return Bitmap::withLayout(w, h, PixelFormat::Bit8, 8, {}, somePalette(40)); }},
        {"Custom2", [](int w, int h) { return Bitmap::withLayout(w, h, PixelFormat::Custom, 2, {}, somePalette(4)); }},
        {"Bit15", [](int w, int h) { return Bitmap(w, h, PixelFormat::Bit15); }},
        {"Bit16", [](int w, int h) { return Bitmap(w, h, PixelFormat::Bit16); }},
        {"Bit16bgr",
         [](int w, int h) {
             // The 5-6-5 masks with red and blue exchanged: red takes the low five bits and blue
             // the high five.
             return Bitmap::withLayout(w, h, PixelFormat::Bit16, 16, {0x001F, 0x07E0, 0xF800, 0}, {});
         }},
        {"Custom4444",
         [](int w, int h) {
             return Bitmap::customLayout(w, h, 16, {0x0F00, 0x00F0, 0x000F, 0xF000});
         }},
        {"Bit24", [](int w, int h) { return Bitmap(w, h, PixelFormat::Bit24); }},
        {"Bit32", [](int w, int h) { return Bitmap(w, h, PixelFormat::Bit32); }},
        {"Device", [](int w, int h) { return Bitmap(w, h, PixelFormat::Device); }},
        {"Custom101010",
         [](int w, int h) {
             // Ten bits per colour with a 2-bit alpha field in the top two bits.
             return Bitmap::customLayout(w, h, 32, {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000});
         }},
        {"Custom32rgb",
         [](int w, int h) {
             return Bitmap::customLayout(w, h, 32, {0x000000FF, 0x0000FF00, 0x00FF0000, 0});
         }},
    };
    return all;
}

// Every byte, row padding included, gets a truncated mt19937 output, so a seed always gives the
// same bitmap. Indices past a short palette, such as 40 to 255 for Bit8short, do occur.
Bitmap randomBitmap(const Layout& l, int w, int h, unsigned seed)
{
    Bitmap b = l.make(w, h);
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < b.dataSize(); ++i)
        b.data()[i] = static_cast<std::uint8_t>(random());
    return b;
}

// Pixel bytes of row y that belong to the picture (padding and bits past the width excluded).
bool sameRowPixels(const Bitmap& a, const Bitmap& b, int y)
{
    // Compares the whole bytes first, then only the leading bits of a partly used last byte. Width
    // 67 at 1 bit gives 67 bits: 8 whole bytes, then 0xFF00 >> 3 truncated to 0xE0 keeps the top
    // three bits.
    const std::size_t bits = std::size_t(a.width()) * a.bitsPerPixel();
    const std::uint8_t* p = a.row(y).data();
    const std::uint8_t* q = b.row(y).data();
    if (std::memcmp(p, q, bits / 8) != 0)
        return false;
    if (bits % 8 == 0)
        return true;
    const auto keep = static_cast<std::uint8_t>(0xFF00 >> (bits % 8));
    return (p[bits / 8] & keep) == (q[bits / 8] & keep);
}

// Reads one byte at x, so it gives the palette index only in 8-bit layouts.
unsigned indexAt(const Bitmap& b, int x, int y)
{
    return b.row(y)[static_cast<std::size_t>(x)];
}

} // namespace

TEST(Draw, EveryLayoutReadsIntoTwentyFourBitsExactly)
{
    for (const Layout& l : layouts()) {
        const Bitmap src = randomBitmap(l, 70, 70, 1);
        Bitmap work(70, 70, PixelFormat::Bit24);
        draw(work, src, 0, 0);
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 70; ++x)
                ASSERT_EQ(work.pixel(x, y), src.pixel(x, y)) << l.name << " " << x << "," << y;
    }
}

// Large draws use lookup tables and a palette cache; single pixels do not.
TEST(Draw, WholeBitmapAgreesWithPixelByPixel)
{
    // All ordered pairs of layouts are tried. With 67 columns, packed rows end partway through a
    // byte and rows carry padding.
    for (const Layout& from : layouts())
        for (const Layout& to : layouts()) {
            const Bitmap src = randomBitmap(from, 67, 65, 2);
            // The target starts from random bytes, and slow starts as a copy of it, so both paths
            // begin identical.
            Bitmap fast = randomBitmap(to, 67, 65, 3);
            Bitmap slow = fast;
            draw(fast, src, 0, 0);
            for (int y = 0; y < 65; ++y)
                for (int x = 0; x < 67; ++x)
                    setPixel(slow, x, y, src.pixel(x, y));
            // Padding and the spare bits after the width are not compared, so either path may
            // leave them different.
            for (int y = 0; y < 65; ++y)
                ASSERT_TRUE(sameRowPixels(fast, slow, y)) << from.name << " -> " << to.name << " row " << y;
        }
}

TEST(Draw, NearestPaletteEntryFirstOneWinsATie)
{
    Bitmap b =
        Bitmap::withLayout(4, 1, PixelFormat::Bit8, 8, {}, {{0, 0, 0}, {10, 10, 10}, {10, 10, 10}, {255, 255, 255}});
    struct Case {
        TColor colour;
        unsigned index;
    };
    // Distances are summed squares. For rgb(6,5,5), black is 36+25+25 = 86 and grey is 16+25+25 =
    // 66, so entry 1 wins. rgb(5,5,5) is 75 from both, and black, listed first, wins.
    // rgb(200,0,255) is 68050 from white, 96225 from grey and 105025 from black.
    const Case cases[] = {
        {rgb(9, 9, 9), 1},                           // duplicates: the first of them
        {rgb(5, 5, 5), 0},                           // equally far from black and grey: black comes first
        {rgb(6, 5, 5), 1},    {rgb(200, 0, 255), 3}, // far from all: nearest by summed squares
        {rgb(10, 10, 10), 1},
    };
    for (const Case& c : cases) {
        setPixel(b, 0, 0, c.colour);
        EXPECT_EQ(indexAt(b, 0, 0), c.index) << std::hex << c.colour;
    }
}

TEST(Draw, InvertedPaletteColoursTakeTheNearestEntry)
{
    // The round an 8-bit picture makes when processed: to 24 bits, changed, drawn back.
    Bitmap pal =
        Bitmap::withLayout(4, 1, PixelFormat::Bit8, 8, {}, {{0, 0, 0}, {255, 255, 255}, {0, 0, 255}, {200, 200, 200}});
    // Each pixel holds its own x as an index, so pixel x shows palette entry x.
    for (int x = 0; x < 4; ++x)
        pal.row(0)[std::size_t(x)] = static_cast<std::uint8_t>(x);
    Bitmap work(4, 1, PixelFormat::Bit24);
    draw(work, pal, 0, 0);
    // Twelve bytes are the four 3-byte pixels; each byte is replaced by 255 minus itself.
    for (int i = 0; i < 12; ++i)
        work.row(0)[std::size_t(i)] = static_cast<std::uint8_t>(255 - work.row(0)[std::size_t(i)]);
    // Cyan, two channels at 255 and one at 0, lies 46050 from grey (40000+3025+3025) and 65025
    // from white. Grey 200 inverted to 55 lies 9075 from black.
    draw(pal, work, 0, 0);
    const unsigned expected[4] = {1, 0, 3, 0}; // black->white, white->black, red->cyan->grey, grey->black
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(indexAt(pal, x, 0), expected[x]) << x;
    // Drawing into the palette bitmap keeps its format and its 4 entries and only picks indices.
    EXPECT_EQ(pal.pixelFormat(), PixelFormat::Bit8);
    EXPECT_EQ(pal.palette().size(), 4u);
}

TEST(Draw, BitFieldsStoreTheNearestLevel)
{
    struct Case {
        const char* name;
        BitMasks masks;
        PixelFormat format;
    };
    const Case cases[] = {
        {"5-5-5", kMasks555, PixelFormat::Bit15},
        {"5-6-5", kMasks565, PixelFormat::Bit16},
    };
    for (const Case& c : cases) {
        Bitmap b(1, 1, c.format);
        // Red and green both take v while blue stays 0. The stored level must lie within half a
        // step of v scaled to the field: a 5-bit field (top 31) at v = 100 needs 12, and a 6-bit
        // field (top 63) needs 25.
        for (int v = 0; v < 256; ++v) {
            setPixel(b, 0, 0, rgb(static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), 0));
            // The two bytes of the pixel are put together low byte first into a 16-bit word.
            const std::uint32_t word = b.row(0)[0] | (b.row(0)[1] << 8);
            for (std::uint32_t mask : {c.masks.red, c.masks.green}) {
                int shift = 0;
                // shift ends at the mask's lowest set bit; the loop relies on the mask not being
                // zero.
                while (((mask >> shift) & 1u) == 0)
                    ++shift;
                const double top = mask >> shift;
                const double level = (word & mask) >> shift;
                EXPECT_LE(std::fabs(level - v * top / 255.0), 0.5) << c.name << " value " << v;
            }
        }
        // The top level of each field must widen back to exactly 255, so white reads back as
        // white.
        setPixel(b, 0, 0, clWhite);
        EXPECT_EQ(b.pixel(0, 0), clWhite) << c.name << ": the top level reads 255";
    }
}

TEST(Draw, AlphaBitsAreDrawnOpaque)
{
    Bitmap b = Bitmap::customLayout(1, 1, 32, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000});
    setPixel(b, 0, 0, rgb(1, 2, 3));
    EXPECT_EQ(b.row(0)[3], 0xFF);
    Bitmap plain(1, 1, PixelFormat::Bit32);
    setPixel(plain, 0, 0, rgb(1, 2, 3));
    EXPECT_EQ(plain.row(0)[3], 0x00) << "no alpha mask: the spare byte stays 0";
}

TEST(Draw, ClipsToTheTarget)
{
    Bitmap dst(4, 4, PixelFormat::Bit24);
    Bitmap src(3, 3, PixelFormat::Bit24);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            setPixel(src, x, y, rgb(static_cast<std::uint8_t>(10 * x + 1), static_cast<std::uint8_t>(10 * y + 1), 0));
    // At offset (−1, 2), source column 0 falls left of the target and source row 2 below it. Only
    // target x 0..1 and y 2..3 change; for example, target (0,2) takes source (1,0).
    draw(dst, src, -1, 2);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool inside = x < 2 && y >= 2;
            EXPECT_EQ(dst.pixel(x, y), inside ? src.pixel(x + 1, y - 2) : clBlack) << x << "," << y;
        }
    draw(dst, src, 10, 10); // entirely outside: nothing happens
    // Fully to the left: the call must return without touching the target.
    draw(dst, src, -10, 0);
}

TEST(Draw, OntoItselfReadsTheOriginal)
{
    Bitmap b(3, 1, PixelFormat::Bit24);
    setPixel(b, 0, 0, rgb(1, 1, 1));
    setPixel(b, 1, 0, rgb(2, 2, 2));
    setPixel(b, 2, 0, rgb(3, 3, 3));
    // The read overlaps the write one pixel to the right. A left-to-right copy in place would give
    // pixel 2 the already overwritten rgb(1,1,1).
    draw(b, b, 1, 0);
    EXPECT_EQ(b.pixel(1, 0), rgb(1, 1, 1));
    EXPECT_EQ(b.pixel(2, 0), rgb(2, 2, 2));
}

TEST(Bitmap, PixelOutsideIsNone)
{
    for (const Layout& l : layouts()) {
        const Bitmap b = randomBitmap(l, 3, 2, 4);
        // One past each edge is tried, and so are both ends of the int range.
        for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {-2147483647 - 1, 0}, {2147483647, 1}})
            EXPECT_EQ(b.pixel(x, y), clNone) << l.name << " " << x << "," << y;
        // An in-range pixel never reads clNone, even from random bytes.
        EXPECT_NE(b.pixel(2, 1), clNone) << l.name;
    }
    // A default-constructed bitmap reads clNone even at the origin.
    EXPECT_EQ(Bitmap().pixel(0, 0), clNone);
}
