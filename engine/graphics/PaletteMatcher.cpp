// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/graphics/PaletteMatcher.h"

namespace graphics {

// Only red, green and blue of each entry are copied, so the search never touches the palette
// itself; the 2^14-slot cache is made only when asked for.
PaletteMatcher::PaletteMatcher(const std::vector<PaletteEntry>& palette, bool cached)
{
    entries_.reserve(palette.size());
    for (const PaletteEntry& e : palette)
        entries_.push_back({e.red, e.green, e.blue});
    if (cached)
        cache_ = std::make_unique<std::array<Entry, std::size_t(1) << kCacheBits>>();
}

unsigned PaletteMatcher::nearest(TColor c) const
{
    const int r = redOf(c);
    const int g = greenOf(c);
    const int b = blueOf(c);
    unsigned best = 0;
    // One above the largest possible distance, 3 × 255², so the first entry always becomes best;
    // with an empty palette best stays 0.
    int bestDistance = 3 * 255 * 255 + 1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const int dr = entries_[i][0] - r;
        const int dg = entries_[i][1] - g;
        const int db = entries_[i][2] - b;
        const int d = dr * dr + dg * dg + db * db;
        // Strictly less, so on equal distance the earlier entry is kept; an exact match (0) cannot
        // be beaten, so the search stops there.
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<unsigned>(i);
            if (d == 0)
                break;
        }
    }
    return best;
}

} // namespace graphics
