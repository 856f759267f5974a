// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Drawing one bitmap onto another, converting colours into the target's layout.

#include "engine/graphics/Bitmap.h"

namespace graphics {

// Draws the whole of src onto dst with src's top-left corner at (x, y), at its
// own size, clipped to dst. Each source pixel's explicit colour is stored in
// dst's layout: into a palette format as the nearest table entry by RGB
// distance; into 15/16-bit and bit-field layouts with rounding to the nearest
// representable value; alpha bits of the target's layout are set opaque, other
// spare bits zero.
void draw(Bitmap& dst, const Bitmap& src, int x, int y);

// Stores colour c (0x00BBGGRR) at pixel (x, y) of dst, converting as draw() does.
// Does nothing outside the bitmap.
void setPixel(Bitmap& dst, int x, int y, TColor c);

} // namespace graphics
