#pragma once
// The colour operations on a GIF: each colour table's entries go through the
// operation (the global table once, for every frame that uses it), which
// gives every pixel exactly the operation's result; indices, transparency and
// image data stay as they are.

#include "engine/gif/GifFile.h"

#include <cstdint>
#include <functional>

namespace gif {

// An 8-bit red, green, blue colour changed in place; may throw colour::ERefused.
using ColourFunction = std::function<void(unsigned* rgb)>;

struct ProcessResult {
    std::uint64_t changedPixels = 0; // visible pixels whose colour changed, where counted
    bool changed = false;            // a colour table changed
};

// Decodes every frame first (damaged data, or a pixel whose colour is not in
// its table, is refused before anything changes), then changes the tables in
// the file's bytes. countChanges: count the visible pixels whose colour changes.
ProcessResult processGif(GifFile& file, const ColourFunction& operation, bool countChanges);

} // namespace gif
