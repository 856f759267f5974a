// SPDX-License-Identifier: GPL-2.0-or-later
// The enhanced metafile player's text records.

#include "engine/metafile/EmfConstants.h"
#include "engine/metafile/EmfPlayer.h"
#include "engine/metafile/GdiTextOut.h"

namespace metafile {

namespace {

constexpr std::size_t kEmrTextSize = 40; // with its rectangle

} // namespace

bool EmfPlayer::playText(const EmfRecord& r)
{
    switch (r.type()) {
    case emf::kExtTextOutW:
    case emf::kExtTextOutA:
        textOut(r, 36, r.type() == emf::kExtTextOutW, r.u32(24));
        return true;
    case emf::kPolyTextOutW:
    case emf::kPolyTextOutA: {
        const std::uint32_t strings = r.u32(36);
        for (std::uint32_t i = 0; i < strings && 40 + kEmrTextSize * (i + 1) <= r.size(); ++i)
            textOut(r, 40 + kEmrTextSize * i, r.type() == emf::kPolyTextOutW, r.u32(24));
        return true;
    }
    case emf::kSmallTextOut:
        smallTextOut(r);
        return true;
    default:
        return false;
    }
}

// An EmrText at `at`: the reference point, the characters and the spacing
// array at offsets from the record's start, the options and their rectangle.
void EmfPlayer::textOut(const EmfRecord& r, std::size_t at, bool wide, std::uint32_t graphicsMode)
{
    TextOut text;
    text.record.reference = {double(r.i32(at)), double(r.i32(at + 4))};
    text.record.advancedGraphics = graphicsMode == emf::kAdvanced;
    const std::size_t count = r.u32(at + 8);
    const std::size_t stringAt = r.u32(at + 12);
    text.options = r.u32(at + 16);
    std::size_t dxFieldAt = at + 20;
    if (!(text.options & gdi::kTextOutNoRect)) {
        text.rect = std::array<double, 4>{double(r.i32(at + 20)), double(r.i32(at + 24)), double(r.i32(at + 28)),
                                          double(r.i32(at + 32))};
        dxFieldAt = at + 36;
    }
    const std::size_t unitBytes = wide ? 2 : 1;
    if (count > r.size() / unitBytes)
        throw ShortRecord{};
    const auto bytes = r.bytes(stringAt, count * unitBytes);
    if (!wide)
        text.record.chars = decodeBytes(bytes, dc_.font.charset, isSymbolFont(dc_.font));
    else if (text.options & gdi::kTextOutGlyphIndex)
        text.record.chars = decodeGlyphIndices(bytes, dc_.font.face);
    else
        text.record.chars = decodeUtf16(bytes, isSymbolFont(dc_.font));

    // The spacing array: an advance per unit, or with ETO_PDY an advance and a rise.
    const std::size_t dxAt = r.u32(dxFieldAt);
    const bool pairs = text.options & gdi::kTextOutPdy;
    const std::size_t values = count * (pairs ? 2 : 1);
    if (dxAt != 0 && dxAt <= r.size() && values <= (r.size() - dxAt) / 4) {
        for (std::size_t i = 0; i < count; ++i) {
            text.record.dx.push_back(r.i32(dxAt + 4 * (pairs ? 2 * i : i)));
            if (pairs)
                text.record.dy.push_back(r.i32(dxAt + 8 * i + 4));
        }
    }
    drawTextOut(std::move(text), dc_, painter_);
}

// Text without a spacing array: 8-bit characters with ETO_SMALL_CHARS, UTF-16
// otherwise; a clipping rectangle unless ETO_NO_RECT.
void EmfPlayer::smallTextOut(const EmfRecord& r)
{
    TextOut text;
    text.record.reference = {double(r.i32(8)), double(r.i32(12))};
    const std::size_t count = r.u32(16);
    text.options = r.u32(20);
    text.record.advancedGraphics = r.u32(24) == emf::kAdvanced;
    std::size_t stringAt = 36;
    if (!(text.options & gdi::kTextOutNoRect)) {
        text.rect = std::array<double, 4>{double(r.i32(36)), double(r.i32(40)), double(r.i32(44)), double(r.i32(48))};
        stringAt = 52;
    }
    const bool small = text.options & gdi::kTextOutSmallChars;
    if (count > r.size())
        throw ShortRecord{};
    const auto bytes = r.bytes(stringAt, count * (small ? 1 : 2));
    // Small characters are the low bytes of UTF-16 units: Latin-1.
    text.record.chars = small ? decodeBytes(bytes, gdi::kCharsetSymbol, isSymbolFont(dc_.font))
                              : decodeUtf16(bytes, isSymbolFont(dc_.font));
    drawTextOut(std::move(text), dc_, painter_);
}

} // namespace metafile
