// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The four colour operations on a PNG picture of any layout. Colour channels
// change, alpha never does:
//   invert   max - v per channel (max = 2^depth - 1)
//   gray     the truncated average of R, G and B at the channel's depth
//            (a grey picture stays as it is)
//   invgray  gray, then invert
//   exchange exact colours (or within a tolerance), compared at 16 bits per
//            channel: an 8-bit value v is v * 257, a grey pixel is R = G = B.
// Palette pictures take the result's nearest palette entry among the entries
// of the same transparency (so transparency never changes), or with
// paletteOnly the palette's entries change and every index stays.
// A tRNS key colour is mapped like the pixels; an operation that would give an
// opaque pixel the key's new colour (making it transparent) is refused.

#include "engine/colour/Rule.h"
#include "engine/png/PngImage.h"

namespace png {

// paletteOnly: palette pictures only; the entries change and every index stays
// (other pictures are refused). Returns whether anything the file holds
// changed: a pixel (pixelsChanged), the palette or the transparent key; found
// while processing, not by comparing afterwards. Throws colour::ERefused
// (picture unchanged in meaning, possibly partly processed in memory) when the
// result cannot be stored exactly.
bool processPng(PngImage& image, const colour::Rule& rule, bool paletteOnly = false);

// Pixels whose colour or alpha differs between two pictures of one layout.
std::uint64_t countChangedPixels(const PngImage& before, const PngImage& after);

} // namespace png
