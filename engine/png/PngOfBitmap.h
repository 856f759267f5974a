// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A new PNG file for a picture that was never one (a drawn metafile): 8-bit
// RGB, no chunks but the image's own.

#include "engine/graphics/Bitmap.h"
#include "engine/png/PngImage.h"

namespace png {

// The bitmap's colours as a PNG image ready for EncodedPng or savePngFile.
// The pixel memory is checked against the budget before it is taken
// (EPixelBudget); an empty bitmap has no PNG form (EInvalidGraphic).
PngImage pngOfBitmap(const graphics::Bitmap& bitmap);

} // namespace png
