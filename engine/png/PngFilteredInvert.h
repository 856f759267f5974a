// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Inverting a picture whose rows are still filtered, without undoing and
// redoing the filters: the file's own choice of filter per row is kept, and
// with it what its encoder made of the data.
//
// Inverting takes every colour sample v to max - v, byte by byte the
// complement. A filtered byte f is the sample less a prediction made from
// the samples to the left (a), above (b) and above left (c); with all of them
// complemented:
//   none                   f' = ~f
//   sub, up, Paeth         f' = -f (Paeth picks the same neighbour: the
//                          distances it compares do not change)
//   average                f' = -f + ((a + b) & 1): the halving rounds the
//                          other way where a + b is odd
// except where a neighbour lies outside the picture and counts as zero:
// there the prediction does not change with the picture (f' = ~f), or for
// average over one neighbour it becomes 127 less it (f' = 128 - f). Alpha
// samples do not change, nor do their filtered bytes. Only average rows
// below the first need the samples themselves, and with them the rows above
// back to one that holds its samples alone; only those are unfiltered.

#include "engine/png/PngImage.h"

namespace png {

// Non-interlaced grey, grey and alpha, RGB and RGBA pictures of 8 or 16 bits.
bool invertsFiltered(const PngLayout& layout);

// Inverts image.pixels held filtered (image.pixelsFiltered: every filter
// type known, as decoding checked), and the transparent key with them.
void invertFiltered(PngImage& image);

} // namespace png
