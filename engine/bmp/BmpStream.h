// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// BMP files of plain rows recoloured while they are copied into their
// replacement: headers and palette first, then the pixel data a band of rows
// at a time through one reused buffer, each band worked by processBitmapPass
// exactly as the whole picture would be, then what follows the pixels. Where
// the rule leaves every pixel byte as it is (a palette-only change, an
// exchange of colours a palette does not hold) the pixel data is copied
// inside the kernel instead. Compressed files are not taken (read whole).

#include "engine/fileformat/FileFormat.h"

#include <cstddef>
#include <memory>
#include <string>

namespace bmp {

// Pixel data a band holds: large enough that each read and write is a big
// one, small enough to stay a fixed few megabytes whatever the picture.
inline constexpr std::size_t kBandBytes = 4u << 20;

// The file open as fd as a stream (it must stay open while the stream is
// used), worked in bands of about bandBytes (at least a row); null when its
// layout is not taken that way. Refusals as the whole-picture reader's.
std::unique_ptr<fileformat::PictureStream> openStream(int fd, const std::string& path,
                                                      std::size_t bandBytes = kBandBytes);

} // namespace bmp
