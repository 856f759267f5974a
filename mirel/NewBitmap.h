// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A new bitmap as the display makes it: device-dependent (32-bit) and white.

#include "engine/graphics/Bitmap.h"

namespace mirel {

graphics::Bitmap newWhiteBitmap(int width, int height);

} // namespace mirel
