// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A check of a file's embedded ICC colour profile. Pixels are shown as sRGB,
// without colour management, so a profile that gives the stored values another
// meaning (other primaries, a linear curve, not RGB) cannot be shown faithfully.

#include <cstdint>
#include <span>

namespace graphics {

// True when the profile's primaries and tone curves are those of sRGB (within
// what rounding allows), or when the profile does not say. False for a profile
// that describes another colour space.
bool profileShowsAsSrgb(std::span<const std::uint8_t> profile);

} // namespace graphics
