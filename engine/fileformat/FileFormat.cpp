// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/fileformat/FileFormat.h"

namespace fileformat {

PictureFile::~PictureFile() = default;
PictureStream::~PictureStream() = default;

} // namespace fileformat
