// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Reads a run of pixels of one bitmap row as B, G, R bytes (the layout of a
// 24-bit row), whatever the bitmap's own layout.

#include "engine/graphics/Bitmap.h"
#include "engine/graphics/ChannelField.h"

#include <cstdint>
#include <vector>

namespace graphics {

class RowDecoder {
  public:
    // manyPixels: worth building lookup tables for the whole bitmap.
    RowDecoder(const Bitmap& src, bool manyPixels);

    // The colours of pixels x .. x+count-1 of row y as 3*count bytes, in buffer
    // or, for a 24-bit bitmap, in the row itself. The run lies inside the bitmap.
    const std::uint8_t* decode(int y, int x, int count, std::uint8_t* buffer) const;

  private:
    enum class Kind { Indexed, Fields16, Bgr24, Bgrx32, Fields32 };
    const Bitmap& src_;
    Kind kind_;
    int depth_;
    ChannelField red_, green_, blue_;
    std::vector<std::uint8_t> paletteBgr_; // 3 bytes per index; indices past the palette are black
    std::vector<std::uint32_t> lut16_;     // 16-bit value -> B | G << 8 | R << 16, when built
};

} // namespace graphics
