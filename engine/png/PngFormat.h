// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// PNG files in the format registry: recognised by their signature, kept chunk
// for chunk with only the image data encoded again (PngImage.h), recoloured
// by processPng.

#include "engine/fileformat/FileFormat.h"

namespace png {

const fileformat::FileFormat& format();

} // namespace png
