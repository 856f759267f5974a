// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// GIF files in the format registry: recognised by their signature, kept block
// for block with only their colour tables changed (GifFile.h), recoloured by
// processGif.

#include "engine/fileformat/FileFormat.h"

namespace gif {

const fileformat::FileFormat& format();

} // namespace gif
