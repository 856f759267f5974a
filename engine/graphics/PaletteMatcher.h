// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Finds the palette entry nearest to a colour by RGB distance (squared
// differences summed; the first entry wins a tie; an empty palette gives 0).
// A picture drawn into a palette usually repeats few colours, so answers are
// kept in a small direct-mapped cache.

#include "engine/graphics/Bitmap.h"
#include "engine/graphics/Color.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace graphics {

class PaletteMatcher {
  public:
    // cached: worth it for many pixels; a single pixel searches directly.
    PaletteMatcher(const std::vector<PaletteEntry>& palette, bool cached);

    // c as 0x00BBGGRR.
    unsigned indexOf(TColor c)
    {
        if (!cache_)
            return nearest(c);
        const std::uint32_t slot = (c * 2654435761u) >> (32 - kCacheBits);
        Entry& e = (*cache_)[slot];
        if (e.colour != c) {
            e.colour = c;
            e.index = nearest(c);
        }
        return e.index;
    }

    unsigned nearest(TColor c) const;

  private:
    static constexpr int kCacheBits = 14;
    struct Entry {
        std::uint32_t colour = 0xFFFFFFFFu; // no explicit colour: an empty slot
        unsigned index = 0;
    };
    std::vector<std::array<int, 3>> entries_; // red, green, blue
    std::unique_ptr<std::array<Entry, std::size_t(1) << kCacheBits>> cache_;
};

} // namespace graphics
