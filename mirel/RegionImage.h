// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A part of a bitmap as an opaque QImage, for painting only what is exposed: a
// large picture then costs a screenful per paint instead of a whole conversion
// each time it changes. GUI thread only.

#include "engine/graphics/Bitmap.h"

#include <QImage>
#include <QRect>

namespace mirel {

// The pixels of region (clipped to the bitmap) as Format_RGB32; null when empty.
QImage regionImage(const graphics::Bitmap& bitmap, const QRect& region);

} // namespace mirel
