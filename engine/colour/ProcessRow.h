// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A rule over one 24-bit row (3 bytes per pixel: blue, green, red), with the
// fastest row kernel the processor runs. Only the first 3 * width bytes are
// touched; a width of 0 or less touches nothing.

#include "engine/colour/Rule.h"

#include <cstdint>

namespace colour {

// Throws ERefused for an exchange whose colours are not 8-bit colours (a
// window's colours always are).
void ProcessRow(std::uint8_t* row, std::int32_t width, const Rule& rule);

} // namespace colour
