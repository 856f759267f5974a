// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// System colours (0xFF0000nn) resolve through the application's QPalette, so a
// test can set a known palette and the programs follow the desktop's scheme.

#include "engine/graphics/Color.h"

#include <QColor>

namespace platform {

// The explicit colour 0x00BBGGRR of c: a system colour is looked up now; any
// other value is returned unchanged (also one whose high byte is not 0).
graphics::TColor resolveColor(graphics::TColor c);

// The current explicit colour of system colour index nn (GetSysColor).
graphics::TColor sysColor(int index);

QColor toQColor(graphics::TColor c);           // resolves system colours first
graphics::TColor fromQColor(const QColor& c);  // explicit 0x00BBGGRR

} // namespace platform
