// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "engine/graphics/Bitmap.h"

#include <cstdint>

namespace bmp {

// Pixels whose colour differs between two bitmaps of the same size and layout
// (a bitmap before and after processing).
std::uint64_t countChangedPixels(const graphics::Bitmap& before, const graphics::Bitmap& after);

} // namespace bmp
