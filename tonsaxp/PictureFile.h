// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Reading and writing the shown picture's file. The reader is chosen by the
// name's extension: this program reads Windows bitmaps only, so any other
// extension is a picture it cannot read. Writing is always a Windows bitmap.

#include "engine/graphics/Bitmap.h"

#include <QString>

namespace tonsaxp {

// EInvalidGraphic for an unknown extension or unreadable content; EFOpenError
// when the file cannot be read.
graphics::Bitmap loadPicture(const QString& path);

// EFCreateError when the file cannot be written; a failed write leaves the
// old file whole.
void savePicture(const graphics::Bitmap& bitmap, const QString& path);

} // namespace tonsaxp
