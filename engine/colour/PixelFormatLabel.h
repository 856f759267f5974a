// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace colour {

// The user's name of a pixel format ordinal (UTF-8); values above 8 give the
// "unknown" label.
std::string PixelFormatLabel(std::uint8_t format);

} // namespace colour
