// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where the characters of a text record go, the same for both formats: each
// character at its own place along the baseline — the record's spacing array
// where it gives one (and its vertical steps, ETO_PDY), the font's own
// advances where it does not — with the device context's alignment, the
// font's escapement, its underline and strike-out, and the background of an
// opaque background mode. The result is placed text for the painter, so the
// drawing never depends on how the SVG renderer lays out a string.

#include "engine/metafile/GdiDeviceContext.h"
#include "engine/metafile/GdiSvgPainter.h"
#include "engine/metafile/TextDecoding.h"

#include <vector>

namespace metafile {

struct TextRecord {
    DrawingPoint reference; // logical units
    std::vector<TextChar> chars;
    std::vector<double> dx; // logical units, one per unit of the record; empty: the font's advances
    std::vector<double> dy; // logical units, one per unit (ETO_PDY, positive up); empty: none
    // The advanced graphics mode: text turns and mirrors with the page. In the
    // compatible mode (always in a Windows metafile) it runs rightwards and
    // upright on the device whatever the mapping's directions.
    bool advancedGraphics = false;
};

struct TextPlacement {
    DrawingText run;
    DrawingPoint advance; // logical units: how far a following run starts (the current position's move)
};

// The font's characters keep their own codes (a symbol font, or the symbol
// character set): text bytes are then not decoded through a code page.
bool isSymbolFont(const GdiFont& font);

// grid: the output's pixels in the drawing.
TextPlacement layoutText(const TextRecord& record, const GdiDeviceContext& dc, const PixelGrid& grid);

} // namespace metafile
