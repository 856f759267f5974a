// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A rule made ready for rows of 8-bit channels: the operation's row kernel (the
// fastest the processor runs) and the exchange's colours in the rows' byte order.

#include "engine/colour/RowKernel.h"
#include "engine/colour/Rule.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace colour {

enum class RowLayout {
    Bgr,  // 3 bytes a pixel: blue, green, red (bitmaps)
    Rgb,  // 3 bytes a pixel: red, green, blue (PNG)
    Bgrx, // 4 bytes a pixel: blue, green, red and a byte that is no channel (kept)
};

class RowRule {
  public:
    // Throws ERefused for an exchange whose colours are not 8-bit colours
    // (fitsEightBits).
    explicit RowRule(const Rule& rule, RowLayout layout = RowLayout::Bgr);

    // The first `pixels` pixels of the row; no byte after them is touched.
    void apply(std::uint8_t* row, std::size_t pixels) const
    {
        if (pixels != 0)
            kernel_(row, pixels, colours_);
    }

    // The colours as the row kernels take them.
    const RowColours& colours() const { return colours_; }

  private:
    RowKernel kernel_;
    RowColours colours_;
};

// A RowRule over the rows of one picture that also tells whether any row came
// out different. Until the first change each row is copied to a buffer of one
// row and compared after the rule while both are still in the cache, so
// knowing costs no second pass over the picture; after it, rows are only
// processed.
class WatchedRowRule {
  public:
    WatchedRowRule(const RowRule& rule, std::size_t rowBytes) : rule_(rule), before_(rowBytes) {}

    // rowBytes bytes of row hold its `pixels` pixels.
    void apply(std::uint8_t* row, std::size_t pixels);
    bool changed() const { return changed_; }

  private:
    const RowRule& rule_;
    std::vector<std::uint8_t> before_;
    bool changed_ = false;
};

} // namespace colour
