// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// TIFF files in the format registry: recognised by their header (classic or
// BigTIFF, either byte order), kept byte for byte outside their image data
// (TiffImage.h), recoloured by processTiff.

#include "engine/fileformat/FileFormat.h"

namespace tiffile {

const fileformat::FileFormat& format();

} // namespace tiffile
