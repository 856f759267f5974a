// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Conversions between our Bitmap and QImage, for showing and the clipboard.

#include "engine/graphics/Bitmap.h"

#include <QImage>

namespace platform {

// An opaque QImage::Format_RGB32 copy of the bitmap's colours.
QImage toQImage(const graphics::Bitmap& bitmap);

// A device-dependent (32-bit) bitmap holding the image's colours; any alpha
// channel is ignored: these programs have no transparency.
graphics::Bitmap fromQImage(const QImage& image);

} // namespace platform
