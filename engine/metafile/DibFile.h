// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A packed device-independent bitmap (as metafile records carry it) made into a
// BMP file by putting the file header in front, for an SVG image.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace metafile {

// nullopt when the bytes hold no header we know.
std::optional<std::vector<std::uint8_t>> bmpFileOfDib(std::span<const std::uint8_t> dib);

} // namespace metafile
