// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The lighter and darker tones of a base colour that a gradient runs between.
// GUI thread (system colours resolve through the application palette).

#include "engine/graphics/Color.h"

namespace platform {

inline constexpr int highlightAmount = 19;
inline constexpr int shadowAmount = -50;

// clBtnFace gives clBtnHighlight itself, left unresolved until the fill; any
// other colour is resolved now and its luminance raised by amount, or lowered
// by it when the colour is strongly saturated (above 220) and raising would wash it out.
graphics::TColor highlightTone(graphics::TColor base, int amount = highlightAmount);

// clBtnFace gives clBtnShadow itself; any other colour has amount (negative:
// darker) added to its luminance, which stops at 0.
graphics::TColor shadowTone(graphics::TColor base, int amount = shadowAmount);

} // namespace platform
