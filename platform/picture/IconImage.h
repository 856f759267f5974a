#pragma once
// Windows icon files (.ico) read through Qt's icon reader. GUI thread only.

#include "engine/graphics/Bitmap.h"

#include <cstdint>
#include <span>

namespace platform {

inline constexpr const char* kInvalidIconMessage = "アイコンイメージが不正です";

// The icon's first image drawn over white at its own size, as a device-dependent
// bitmap. Throws EInvalidGraphic ("アイコンイメージが不正です") for other data.
graphics::Bitmap decodeIcon(std::span<const std::uint8_t> bytes);

} // namespace platform
