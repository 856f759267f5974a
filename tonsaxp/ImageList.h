#pragma once
// The main window's 23 glyphs of 16 x 16 (ImageList1). The operations' glyphs
// sit at their mode numbers 19..22, so a mode is also its glyph index.

#include <QIcon>
#include <QList>

namespace tonsaxp {

inline constexpr int kGlyphCount = 23;
inline constexpr int kGlyphOpen = 7;
inline constexpr int kGlyphSave = 8;
inline constexpr int kGlyphPick = 15;
inline constexpr int kGlyphCopy = 16;
inline constexpr int kGlyphPaste = 17;
inline constexpr int kGlyphHelp = 18;
inline constexpr int kGlyphExchange = 19;
inline constexpr int kGlyphInvert = 20;
inline constexpr int kGlyphGray = 21;
inline constexpr int kGlyphInvertGray = 22;

// All 23 glyphs, none null. Needs a QApplication.
QList<QIcon> makeImageList();

// The program's icon.
QIcon programIcon();

} // namespace tonsaxp
