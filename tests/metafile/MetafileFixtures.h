// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Small metafiles made in the tests: a builder for each kind that writes the
// headers and the drawing records the tests need. Both draw on a 100 x 50 pixel
// picture whose logical units are chosen so that one pixel is 1 unit (EMF) or
// 15 units (WMF, 1440 units per inch).

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace fixtures {

// Appends values little-endian, low byte first, to a growing byte vector that the builders copy
// and patch; no value is range-checked.
class ByteWriter {
  public:
    // Only the low 16 bits of v are kept, so u16(0x12345) writes the bytes 45 23.
    void u16(std::uint32_t v)
    {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        // Writing the low half first keeps the 32-bit value little-endian: 0x464D4520 goes out as
        // the bytes 20 45 4D 46.
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    // Goes through int16_t, so -1 becomes 0xFFFF. Values outside -32768..32767 wrap, which limits
    // WMF coordinates scaled by 15 to about 2184 pixels.
    void i16(int v) { u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))); }
    // Overwrites four bytes that were already written, for counts known only at the end. at + 4
    // must not exceed the size, since operator[] does not check.
    void put32At(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + std::size_t(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    std::vector<std::uint8_t> bytes;
};

// COLORREF keeps red in the low byte, so a WMF record splits a colour into the words (green << 8 |
// red) and blue.
constexpr std::uint32_t kRed = 0x0000FF; // COLORREF 0x00BBGGRR
constexpr std::uint32_t kBlue = 0xFF0000;
constexpr std::uint32_t kGreen = 0x008000;
constexpr std::uint32_t kBlack = 0x000000;

// A font as a test asks for it; sizes in pixels.
struct FontSpec {
    // Both font(FontSpec) overloads write it negated and, for WMF, scaled to logical units.
    int heightPx = 20; // the em height
    std::string face = "Arial";
    int charset = 0;
    // Written twice, as escapement and as orientation.
    int escapement = 0; // tenths of a degree
    int weight = 400;
};

// Enhanced metafile on a 96 dpi reference device: logical units are pixels.
class EmfBuilder {
  public:
    // Frame in 0.01 mm, rounded: 100 px gives 100 * 2540 / 96 = 2645.83, plus 0.5 truncates to
    // 2646; 50 px gives 1323. The bounds that follow are inclusive, so they end at width - 1.
    EmfBuilder(int widthPx = 100, int heightPx = 50)
    {
        const auto frameW = static_cast<std::int32_t>(widthPx * 2540 / 96.0 + 0.5);
        const auto frameH = static_cast<std::int32_t>(heightPx * 2540 / 96.0 + 0.5);
        w_.u32(1);   // EMR_HEADER
        w_.u32(108); // size
        for (std::int32_t v : {0, 0, widthPx - 1, heightPx - 1, 0, 0, frameW, frameH})
            w_.i32(v);
        // The signature sits at byte 40, after the 40 bytes of type, size, bounds and frame; the
        // header tests patch it there.
        w_.u32(0x464D4520); // " EMF"
        w_.u32(0x10000);
        // Bytes 48 and 52 are filled in by bytes(), because they depend on every record added
        // later.
        w_.u32(0); // nBytes, set by bytes()
        w_.u32(0); // nRecords, set by bytes()
        w_.u16(8); // handles
        w_.u16(0);
        w_.u32(0); // description
        w_.u32(0);
        w_.u32(0);                                  // palette entries
        // A reference device of 960 pixels over 254 mm (10 inches) gives 96 per inch. The header
        // tests zero bytes 72-73 to make the device width 0.
        for (std::int32_t v : {960, 960, 254, 254}) // 960 px on 254 mm: 96 dpi
            w_.i32(v);
        for (int i = 0; i < 3; ++i) // pixel format, OpenGL
            w_.u32(0);
        // The header ends here at exactly 108 bytes, the size declared above.
        w_.u32(254000); // micrometres
        w_.u32(254000);
        // This count includes the header itself, so bytes() only has to add the EOF.
        records_ = 1;
    }

    // EMR_CREATEBRUSHINDIRECT (slot, style 0 solid, colour, hatch), followed at once by its
    // selection, so later shapes fill with this colour.
    EmfBuilder& solidBrush(std::uint32_t slot, std::uint32_t color)
    {
        begin(39, 24);
        w_.u32(slot);
        w_.u32(0);
        w_.u32(color);
        w_.u32(0);
        return select(slot);
    }
    // 28 bytes: the slot, style 0, the width as the x of a point whose y is 0, then the colour.
    EmfBuilder& pen(std::uint32_t slot, std::uint32_t color, int width = 1)
    {
        begin(38, 28);
        w_.u32(slot);
        w_.u32(0);
        w_.i32(width);
        w_.i32(0);
        w_.u32(color);
        return select(slot);
    }
    // Selects the stock null pen; its high bit marks it as a stock object, so no create record is
    // needed. Shapes drawn after it have no outline and fill exactly their box.
    EmfBuilder& nullPen() { return select(0x80000008); }
    EmfBuilder& select(std::uint32_t slot)
    {
        begin(37, 12);
        w_.u32(slot);
        return *this;
    }
    EmfBuilder& rectangle(int l, int t, int r, int b) { return box(43, l, t, r, b); }
    EmfBuilder& ellipse(int l, int t, int r, int b) { return box(42, l, t, r, b); }
    // EMR_POLYGON16 with 16-bit points in pixels. The bounds are always the 100 x 50 picture,
    // whatever size the builder was given. The size is 8 + 16 bounds + 4 count = 28, plus 4 per
    // point.
    EmfBuilder& polygon(const std::vector<std::pair<int, int>>& points)
    {
        begin(86, 28 + 4 * static_cast<std::uint32_t>(points.size()));
        for (int v : {0, 0, 100, 50})
            w_.i32(v);
        w_.u32(static_cast<std::uint32_t>(points.size()));
        for (auto [x, y] : points) {
            w_.i16(x);
            w_.i16(y);
        }
        return *this;
    }
    EmfBuilder& textColor(std::uint32_t color)
    {
        begin(24, 12);
        w_.u32(color);
        return *this;
    }
    EmfBuilder& transparentText()
    {
        // SETBKMODE with 1, transparent, so text is drawn without filling its background.
        begin(18, 12);
        w_.u32(1);
        return *this;
    }
    // Writes a positive height. 104 bytes = 8 of head + 4 of slot + 92 of LOGFONTW. The face holds
    // at most 32 UTF-16 units; longer faces are cut, and a 32-unit face has no terminating zero.
    EmfBuilder& font(std::uint32_t slot, int height, const std::u16string& face)
    {
        begin(82, 104);
        w_.u32(slot);
        for (std::int32_t v : {height, 0, 0, 0, 400})
            w_.i32(v);
        for (int i = 0; i < 8; ++i)
            w_.bytes.push_back(0);
        for (int i = 0; i < 32; ++i)
            w_.u16(i < int(face.size()) ? face[std::size_t(i)] : 0);
        return select(slot);
    }
    EmfBuilder& text(int x, int y, const std::u16string& s)
    {
        // Each UTF-16 unit advances 8 pixels.
        return extTextOut(x, y, s, std::vector<int>(s.size(), 8));
    }
    // dx (and with ETO_PDY dy, up) per UTF-16 unit; rect for the options that
    // use it (opaque 2, clipped 4). Graphics mode 1 compatible, 2 advanced.
    EmfBuilder& extTextOut(int x, int y, const std::u16string& s, const std::vector<int>& dx, std::uint32_t options = 0,
                           std::vector<int> rect = {0, 0, -1, -1}, const std::vector<int>& dy = {},
                           std::uint32_t graphicsMode = 1)
    {
        // The string is padded to a multiple of 4 bytes: 3 units take 6 bytes, rounded up to 8,
        // and the odd-length pad below writes the extra two bytes.
        const std::uint32_t stringBytes = static_cast<std::uint32_t>((s.size() * 2 + 3) / 4 * 4);
        // 76 is the end of the fixed part (8 head, 16 bounds, 4 mode, 8 scales, 8 reference, 4
        // count, 4 offString, 4 options, 16 rect, 4 offDx). The offsets therefore assume rect
        // holds exactly four values.
        const std::uint32_t offString = 76;
        const std::uint32_t offDx = offString + stringBytes;
        // With dy, every unit takes two values, dx then dy, interleaved. dy then needs at least as
        // many entries as dx.
        const std::uint32_t values = static_cast<std::uint32_t>(dx.size() * (dy.empty() ? 1 : 2));
        begin(84, offDx + 4 * values);
        for (int v : {0, 0, 100, 50})
            w_.i32(v);
        w_.u32(graphicsMode);
        // The scales are written as zero bit patterns, which read as 0.0f.
        w_.u32(0); // scales (floats) 0
        w_.u32(0);
        w_.i32(x);
        w_.i32(y);
        w_.u32(static_cast<std::uint32_t>(s.size()));
        w_.u32(offString);
        w_.u32(options);
        for (int v : rect)
            w_.i32(v);
        w_.u32(offDx);
        for (char16_t c : s)
            w_.u16(c);
        if (s.size() % 2)
            w_.u16(0);
        for (std::size_t i = 0; i < dx.size(); ++i) {
            w_.i32(dx[i]);
            if (!dy.empty())
                w_.i32(dy[i]);
        }
        return *this;
    }
    // lfCharSet is the fourth of LOGFONT's eight byte fields, hence its place in the list below.
    EmfBuilder& font(std::uint32_t slot, const FontSpec& f)
    {
        begin(82, 104);
        w_.u32(slot);
        for (std::int32_t v : {-f.heightPx, 0, f.escapement, f.escapement, f.weight})
            w_.i32(v);
        for (int b : {0, 0, 0, f.charset, 0, 0, 0, 0})
            w_.bytes.push_back(static_cast<std::uint8_t>(b));
        // Widening each char to char16_t is only right for ASCII.
        const std::u16string face(f.face.begin(), f.face.end()); // ASCII faces only
        for (int i = 0; i < 32; ++i)
            w_.u16(i < int(face.size()) ? face[std::size_t(i)] : 0);
        return select(slot);
    }
    // A record holding one 32-bit value, 12 bytes; textAlign, backColor and mapMode differ only in
    // type.
    EmfBuilder& value(std::uint32_t type, std::uint32_t v)
    {
        begin(type, 12);
        w_.u32(v);
        return *this;
    }
    EmfBuilder& textAlign(std::uint32_t align) { return value(22, align); }
    EmfBuilder& backColor(std::uint32_t color) { return value(25, color); }
    EmfBuilder& mapMode(std::uint32_t mode) { return value(17, mode); }
    // A record holding two 32-bit values, 16 bytes; used for the window and viewport setters.
    EmfBuilder& pair(std::uint32_t type, int a, int b)
    {
        begin(type, 16);
        w_.i32(a);
        w_.i32(b);
        return *this;
    }
    EmfBuilder& windowExt(int w, int h) { return pair(9, w, h); }
    EmfBuilder& windowOrg(int x, int y) { return pair(10, x, y); }
    EmfBuilder& viewportExt(int w, int h) { return pair(11, w, h); }
    EmfBuilder& intersectClip(int l, int t, int r, int b) { return box(30, l, t, r, b); }
    // Any record: its type and its 32-bit values after the size.
    EmfBuilder& record(std::uint32_t type, const std::vector<std::int32_t>& values)
    {
        // The size comes from the values alone, so they must be exactly the record's fields after
        // type and size.
        begin(type, 8 + 4 * static_cast<std::uint32_t>(values.size()));
        for (std::int32_t v : values)
            w_.i32(v);
        return *this;
    }
    EmfBuilder& floats(std::uint32_t type, const std::vector<float>& values, const std::vector<std::int32_t>& after = {})
    {
        // Floats go in as their IEEE bit patterns via memcpy, as in an XFORM such as the quarter
        // turn {0, 1, -1, 0, 60, 0}.
        begin(type, 8 + 4 * static_cast<std::uint32_t>(values.size() + after.size()));
        for (float v : values) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &v, 4);
            w_.u32(bits);
        }
        for (std::int32_t v : after)
            w_.i32(v);
        return *this;
    }

    // Works on a copy, so the builder stays usable and each call returns a complete file ending in
    // its own EOF. The EOF is 20 bytes: no palette entries, palette offset 0x10, then its size
    // repeated.
    std::vector<std::uint8_t> bytes() const
    {
        ByteWriter w = w_;
        w.u32(14); // EMR_EOF
        w.u32(20);
        w.u32(0);
        w.u32(0x10);
        w.u32(20);
        // nBytes includes the EOF. nRecords adds 1 for the EOF to records_, which already counts
        // the header.
        w.put32At(48, static_cast<std::uint32_t>(w.bytes.size()));
        w.put32At(52, records_ + 1);
        return w.bytes;
    }

  private:
    // Writes the type and declared size and counts the record. The caller must then write exactly
    // size - 8 bytes, as nothing checks.
    void begin(std::uint32_t type, std::uint32_t size)
    {
        w_.u32(type);
        w_.u32(size);
        ++records_;
    }
    // Four 32-bit values after the head make 24 bytes.
    EmfBuilder& box(std::uint32_t type, int l, int t, int r, int b)
    {
        begin(type, 24);
        for (int v : {l, t, r, b})
            w_.i32(v);
        return *this;
    }

    ByteWriter w_;
    std::uint32_t records_ = 0;
};

// Windows metafile with a placeable header, where 15 logical units are one
// pixel; or without one, where the records set a window of pixels (96 per inch).
class WmfBuilder {
  public:
    // 1440 units per inch / 96 pixels per inch = 15.
    static constexpr int kUnitsPerPixel = 15;

    // Without a placeable header the records set the window: widthPx x heightPx
    // logical units in the given mapping mode (8, anisotropic: pixels).
    explicit WmfBuilder(int widthPx = 100, int heightPx = 50, bool placeable = true, int mapMode = 8)
        : placeable_(placeable), unit_(placeable ? kUnitsPerPixel : 1)
    {
        // The 22-byte placeable header: key, handle 0, box left/top/right/bottom, 1440 units per
        // inch, reserved, checksum. The box's right edge is bytes 10-11 and the units per inch are
        // bytes 14-15; the header tests patch those.
        if (placeable) {
            w_.u32(0x9AC6CDD7);
            w_.u16(0);
            for (int v : {0, 0, widthPx * kUnitsPerPixel, heightPx * kUnitsPerPixel})
                w_.i16(v);
            w_.u16(1440);
            w_.u32(0);
            std::uint16_t sum = 0;
            // The checksum is the XOR of the first ten 16-bit words, bytes 0-19.
            for (std::size_t i = 0; i < 20; i += 2)
                sum = static_cast<std::uint16_t>(sum ^ (w_.bytes[i] | (w_.bytes[i + 1] << 8)));
            w_.u16(sum);
        }
        // The standard header is 9 words. Its size field sits 6 bytes in and is patched by
        // bytes().
        w_.u16(1); // memory metafile
        w_.u16(9); // header words
        w_.u16(0x0300);
        w_.u32(0); // size in words, set by bytes()
        w_.u16(8); // objects
        w_.u32(0); // largest record
        w_.u16(0);
        // Without a placeable header, the size comes from these records: map mode, origin 0,0,
        // extent. WMF parameters run last-first, so the height comes before the width.
        if (!placeable) {
            record(0x0103, {mapMode});
            record(0x020B, {0, 0});
            record(0x020C, {heightPx, widthPx});
        }
    }

    // The size counts 16-bit words, including the 3 words of size and function, so a rectangle's 4
    // parameters make 7. Each parameter is truncated to int16.
    WmfBuilder& record(std::uint16_t function, const std::vector<int>& words)
    {
        w_.u32(static_cast<std::uint32_t>(3 + words.size()));
        w_.u16(function);
        for (int v : words)
            w_.i16(v);
        return *this;
    }
    WmfBuilder& solidBrush(std::uint32_t color)
    {
        // Style 0 solid, then the colour as two words, then hatch 0. objects_++ hands out indices
        // from 0 in creation order, since no object is ever deleted.
        record(0x02FC, {0, int(color & 0xFFFF), int(color >> 16), 0});
        return record(0x012D, {objects_++});
    }
    WmfBuilder& pen(int style, std::uint32_t color)
    {
        // Style 5 is the null pen used in shapesWmf and 0 is solid; the width point is 0,0.
        record(0x02FA, {style, 0, 0, int(color & 0xFFFF), int(color >> 16)});
        return record(0x012D, {objects_++});
    }
    WmfBuilder& font(int heightPx) { return font(FontSpec{heightPx}); }
    WmfBuilder& font(const FontSpec& f)
    {
        // The height is negated and scaled to logical units. The charset is shifted into the high
        // byte of the word it shares with strikeout. The face is packed two bytes per word into 32
        // bytes, so longer faces are cut.
        std::vector<int> words{-f.heightPx * unit_, 0, f.escapement, f.escapement, f.weight, 0, f.charset << 8, 0, 0};
        for (std::size_t i = 0; i < 32; i += 2)
            words.push_back(static_cast<std::uint8_t>(i < f.face.size() ? f.face[i] : 0) |
                            (static_cast<std::uint8_t>(i + 1 < f.face.size() ? f.face[i + 1] : 0) << 8));
        record(0x02FB, words);
        return record(0x012D, {objects_++});
    }
    // Coordinates in pixels; the builder scales them to logical units.
    WmfBuilder& rectangle(int l, int t, int r, int b) { return box(0x041B, l, t, r, b); }
    WmfBuilder& ellipse(int l, int t, int r, int b) { return box(0x0418, l, t, r, b); }
    WmfBuilder& polygon(const std::vector<std::pair<int, int>>& points)
    {
        std::vector<int> words{int(points.size())};
        for (auto [x, y] : points) {
            words.push_back(x * unit_);
            words.push_back(y * unit_);
        }
        return record(0x0324, words);
    }
    // The colour is split into the low word (green << 8 | red) and the high word (blue).
    WmfBuilder& textColor(std::uint32_t color) { return record(0x0209, {int(color & 0xFFFF), int(color >> 16)}); }
    WmfBuilder& backColor(std::uint32_t color) { return record(0x0201, {int(color & 0xFFFF), int(color >> 16)}); }
    WmfBuilder& transparentText() { return record(0x0102, {1}); }
    WmfBuilder& opaqueText() { return record(0x0102, {2}); }
    WmfBuilder& textAlign(int align) { return record(0x012E, {align}); }
    // y comes before x.
    WmfBuilder& moveTo(int x, int y) { return record(0x0214, {y * unit_, x * unit_}); }
    // TEXTOUT: the count, the string packed two bytes per word, then y and x after the string.
    WmfBuilder& textOut(int x, int y, const std::string& s)
    {
        std::vector<int> words{int(s.size())};
        appendBytes(words, s);
        words.push_back(y * unit_);
        words.push_back(x * unit_);
        return record(0x0521, words);
    }
    // dx (and with ETO_PDY dy, up) per byte in pixels; rect in pixels when the
    // options ask for one (opaque 2, clipped 4).
    WmfBuilder& extTextOut(int x, int y, const std::string& s, const std::vector<int>& dx, int options = 0,
                           std::vector<int> rect = {}, const std::vector<int>& dy = {})
    {
        // EXTTEXTOUT puts y and x before the string. Unlike EmfBuilder, a rect is written only
        // when one is given, since the default is empty. dx is scaled per byte.
        std::vector<int> words{y * unit_, x * unit_, int(s.size()), options};
        for (int v : rect)
            words.push_back(v * unit_);
        appendBytes(words, s);
        for (std::size_t i = 0; i < dx.size(); ++i) {
            words.push_back(dx[i] * unit_);
            if (!dy.empty())
                words.push_back(dy[i] * unit_);
        }
        return record(0x0A32, words);
    }

    // Appends the EOF, 3 words with function 0. The size field counts words after the 22-byte
    // placeable header, which is skipped.
    std::vector<std::uint8_t> bytes() const
    {
        ByteWriter w = w_;
        w.u32(3);
        w.u16(0);
        const std::size_t header = placeable_ ? 22 : 0;
        w.put32At(header + 6, static_cast<std::uint32_t>((w.bytes.size() - header) / 2));
        return w.bytes;
    }

  private:
    // Low byte first; an odd length leaves a zero high byte, so "abc" gives 'a' | 'b' << 8, then
    // 'c'.
    static void appendBytes(std::vector<int>& words, const std::string& s)
    {
        for (std::size_t i = 0; i < s.size(); i += 2)
            words.push_back(static_cast<std::uint8_t>(s[i]) |
                            ((i + 1 < s.size() ? static_cast<std::uint8_t>(s[i + 1]) : 0) << 8));
    }
    // Pixels are scaled, then reversed to bottom, right, top, left: rectangle(0, 0, 100, 50) with
    // a placeable header gives {750, 1500, 0, 0}.
    WmfBuilder& box(std::uint16_t function, int l, int t, int r, int b)
    {
        const int u = unit_;
        return record(function, {b * u, r * u, t * u, l * u});
    }

    ByteWriter w_;
    bool placeable_;
    // 15 with a placeable header and 1 without, so pixel arguments match the window the records
    // set.
    int unit_;
    int objects_ = 0;
};

// The drawing both builders make in the tests: a red rectangle without outline,
// a blue ellipse with a black outline, a green triangle without outline.
inline std::vector<std::uint8_t> shapesEmf()
{
    // Each brush and pen is selected before the shape it styles. nullPen is chosen again before
    // the polygon, so the triangle drawn after the black-outlined ellipse has no outline.
    return EmfBuilder()
        .nullPen()
        .solidBrush(1, kRed)
        .rectangle(5, 5, 35, 30)
        .pen(2, kBlack)
        .solidBrush(3, kBlue)
        .ellipse(40, 5, 70, 45)
        .nullPen()
        .solidBrush(4, kGreen)
        .polygon({{75, 45}, {95, 45}, {85, 10}})
        .bytes();
}

inline std::vector<std::uint8_t> shapesWmf()
{
    // Pen style 5 (null) stands in for the EMF stock null pen, and style 0 gives the ellipse a
    // black outline. The six created objects take indices 0-5 of the 8 declared.
    return WmfBuilder()
        .pen(5, kBlack)
        .solidBrush(kRed)
        .rectangle(5, 5, 35, 30)
        .pen(0, kBlack)
        .solidBrush(kBlue)
        .ellipse(40, 5, 70, 45)
        .pen(5, kBlack)
        .solidBrush(kGreen)
        .polygon({{75, 45}, {95, 45}, {85, 10}})
        .bytes();
}

} // namespace fixtures
