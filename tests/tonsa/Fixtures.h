// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Small pictures for the tool's tests.

#include "engine/graphics/Bitmap.h"

#include <string>
#include <vector>

namespace tonsatest {

// The four pixels of the 2 x 2 test picture, left to right, top to bottom:
// white, black, red, and (1, 0, 0), which the grey rules round differently.
inline const std::vector<graphics::TColor> kQuad = {0xFFFFFF, 0x000000, 0x0000FF, 0x000001};

graphics::Bitmap quadBitmap(graphics::PixelFormat format);
void writeQuad(const std::string& path, graphics::PixelFormat format = graphics::PixelFormat::Bit24);
std::vector<graphics::TColor> pixelsOf(const std::string& path);

} // namespace tonsatest
