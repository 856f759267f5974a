#pragma once
// Choices a caller may add to an operation beyond its mode and colours.

#include "engine/graphics/Errors.h"

#include <utility>

namespace colour {

struct ProcessSettings {
    // Exchange only: a pixel whose every channel lies within this many 8-bit
    // steps of colour 1 becomes exactly colour 2, else within it of colour 2
    // exactly colour 1. 0 is the exact comparison.
    int tolerance = 0;
    // Palette pictures only: the operation changes the palette's entries and
    // leaves every pixel's index alone.
    bool paletteOnly = false;
};

inline constexpr int kMaxTolerance = 255;

// An operation this picture cannot take as asked (the message says why); the
// picture is left as it was.
class ERefused : public graphics::GraphicsError {
  public:
    explicit ERefused(graphics::Message reason) : graphics::GraphicsError(std::move(reason)) {}
};

} // namespace colour
