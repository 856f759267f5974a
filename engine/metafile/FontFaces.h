#pragma once
// The real fonts that draw a metafile's font: fontconfig lists them for the
// face, weight, slant and family the metafile asks for (through our own rules,
// see FontRules.h), best first, and FreeType reads their metrics. The first
// font of the list sets the metrics, as the font the old device would have
// chosen; each character is drawn by the first font of the list that has it.
// The SVG names the family of that font, so the drawing uses exactly the font
// measured here.

#include <cstdint>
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
    double ascent = 0.8;  // the old device's ascent above the baseline
    double descent = 0.2; // and descent below it
    double underlinePosition = 0.1; // below the baseline
    double underlineThickness = 0.05;
    double strikeoutPosition = 0.3; // above the baseline
    double strikeoutThickness = 0.05;
    double averageWidth = 0.5;
    // The font keeps a symbol encoding of its own (a symbol font): text bytes
    // are its character codes, not characters of a code page.
    bool symbolEncoded = false;
};

struct GlyphChoice {
    std::string family; // the family that draws the character ("" when none can)
    double advance = 0; // em units
};

// The metrics of the request's first font. Any thread.
FontMetrics fontMetrics(const FontRequest& request);

// The font that draws c and the width it gives it. Any thread.
GlyphChoice fontGlyph(const FontRequest& request, char32_t c);

} // namespace metafile
