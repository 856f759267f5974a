#include "engine/fileformat/FileFormat.h"

namespace fileformat {

PictureFile::~PictureFile() = default;

} // namespace fileformat
