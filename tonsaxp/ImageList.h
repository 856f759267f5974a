// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The main window's 23 glyphs of 16 x 16 (ImageList1), and which glyph shows
// which colour operation.

#include "engine/colour/Operation.h"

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

// The operations' glyphs sit at their mode numbers.
constexpr int glyphOf(colour::Operation operation)
{
    return colour::modeOf(operation);
}

// All 23 glyphs, none null. Needs a QApplication.
QList<QIcon> makeImageList();

// The program's icon.
QIcon programIcon();

} // namespace tonsaxp
