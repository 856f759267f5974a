// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The real fonts that draw a metafile's font: fontconfig lists them for the
// face, weight, slant and family the metafile asks for (through our own rules,
// see FontRules.h), best first, and FreeType reads them. The first font of the
// list sets the metrics, as the font the old device would have chosen; each
// character is drawn by the first font of the list that has it: for upright
// text at the picture's size as the old device drew characters without
// smoothing (hinted, in whole pixels), otherwise as its outline.

#include "engine/metafile/DrawingPath.h"

#include <cstdint>
#include <optional>
#include <string>

namespace metafile {

struct FontRequest {
    std::string face; // may be empty
    int weight = 400;
    bool italic = false;
    std::uint8_t pitchAndFamily = 0; // the generic family to fall back on

    auto operator<=>(const FontRequest&) const = default;
};

// In em units: fractions of the font's em height.
struct FontMetrics {
    double ascent = 0.8;            // the old device's ascent above the baseline
    double descent = 0.2;           // and descent below it
    double underlinePosition = 0.1; // below the baseline
    double underlineThickness = 0.05;
    double strikeoutPosition = 0.3; // above the baseline
    double strikeoutThickness = 0.05;
    double averageWidth = 0.5;
    // The font keeps a symbol encoding of its own (a symbol font): text bytes
    // are its character codes, not characters of a code page.
    bool symbolEncoded = false;
};

// The metrics of the request's first font. Any thread.
FontMetrics fontMetrics(const FontRequest& request);

// The width the font that draws c gives it, in em units (a font without c: the
// first font's missing-glyph box). Any thread.
double fontAdvance(const FontRequest& request, char32_t c);

// The shape of c in the font that draws it, `pixelsPerEm` pixels high and
// widthScale times as wide as its design, in pixels from the character's
// origin on the baseline, y down. Hinted, it is the character as the old
// device drew it without smoothing: rendered at a whole pixel size into whole
// pixels; otherwise it is the outline. A weight or slant the font does not
// have is made from its regular outline. Nothing when no font has c. Any thread.
std::optional<DrawingPath> glyphOutline(const FontRequest& request, char32_t c, double pixelsPerEm, double widthScale,
                                        bool hinted);

} // namespace metafile
