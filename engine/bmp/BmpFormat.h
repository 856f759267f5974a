// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Windows bitmap files in the format registry: recognised by "BM", read and
// written by the graphics layer's codec (the file's own layout kept), and
// recoloured by processBitmap.

#include "engine/fileformat/FileFormat.h"

namespace bmp {

const fileformat::FileFormat& format();

} // namespace bmp
