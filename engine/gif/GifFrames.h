// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The pixels of a GIF frame, decoded by giflib from the frame's own image
// data (fed to it as a small file of its own, so that nothing else of the
// file reaches it).

#include "engine/gif/GifFile.h"

#include <cstdint>
#include <functional>
#include <span>

namespace gif {

// Calls row(y, indices) for every row of the frame, in the order the data
// holds them (interlaced frames in their passes; y is the row in the frame).
// Throws graphics::EInvalidGraphic for damaged data and for an index beyond
// the frame's colour table.
void decodeFrame(const GifFile& file, const Frame& frame,
                 const std::function<void(std::uint32_t y, std::span<const std::uint8_t> indices)>& row);

} // namespace gif
