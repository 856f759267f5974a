// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The colour operations on a GIF: each colour table's entries go through the
// rule at 8 bits per channel (the global table once, for every frame that uses
// it), which gives every pixel exactly the rule's result; indices,
// transparency and image data stay as they are.

#include "engine/colour/Rule.h"
#include "engine/gif/GifFile.h"

#include <cstdint>

namespace gif {

// Decodes every frame first, several at once (damaged data, or a pixel whose
// colour is not in its table, is refused before anything changes), then changes the tables in
// the file's bytes. Returns whether any entry changed. Throws colour::ERefused
// when an entry would need a colour of 16 bits per channel; the file is then
// as it was.
bool processGif(GifFile& file, const colour::Rule& rule);

// Visible pixels (not the frame's transparent index) whose colour differs
// between `before` and `after`, the same file before and after processing.
std::uint64_t changedPixels(const GifFile& before, const GifFile& after);

} // namespace gif
