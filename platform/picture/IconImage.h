// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Windows icon files (.ico) read through Qt's icon reader. GUI thread only.

#include "engine/graphics/Bitmap.h"

#include <QtGlobal>

#include <cstdint>
#include <span>
#include <string>

namespace platform {

// Japanese source text, thrown translated.
inline constexpr const char* kInvalidIconMessage = QT_TRANSLATE_NOOP("platform::Picture", "アイコンイメージが不正です");

// The icon's first image drawn over white at its own size, as a device-dependent
// bitmap. Throws EInvalidGraphic ("アイコンイメージが不正です") for other data.
graphics::Bitmap decodeIcon(std::span<const std::uint8_t> bytes);

// Reads an icon file: its directory is checked on the first bytes before the
// rest is read, and a file above kMaxIconFileBytes (far more than an icon of
// many 256 x 256 images needs) is refused with EOutOfResources.
inline constexpr std::uint64_t kMaxIconFileBytes = 16u << 20;
graphics::Bitmap loadIconFile(const std::string& path);

} // namespace platform
