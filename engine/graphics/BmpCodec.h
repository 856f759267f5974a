// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Windows BMP files: reading (OS/2 v1/v2, Windows 40/52/56/108/124-byte headers,
// 1/4/8/16/24/32 bits, RLE4/RLE8, bit fields, top-down rows) and writing a bitmap
// in its own pixel format.

#include "engine/graphics/Bitmap.h"
#include "engine/graphics/BmpFileLayout.h"
#include "engine/graphics/BmpLayout.h"
#include "engine/graphics/SafeFile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace graphics {

// Decodes a whole BMP file held in memory. Validates before allocating.
// Throws EInvalidGraphic for anything it cannot read faithfully; zero bytes give
// an empty device-dependent bitmap (an empty file is an empty picture).
Bitmap decodeBmp(std::span<const std::uint8_t> bytes);

// Reads and decodes a file. EFOpenError when it cannot be opened or read.
Bitmap loadBmpFile(const std::string& path);
// As above, from a regular file already open (held locked by a caller); path
// names it in messages.
Bitmap loadBmpFile(int fd, const std::string& path);

// What the headers of an open BMP file say (size, pixel format), without
// reading its pixels or asking for memory for them. EInvalidGraphic as the
// reader.
BmpLayout readBmpHeaders(int fd, const std::string& path);

// A BMP file of plain rows, to be rewritten a band of rows at a time without
// ever holding its picture.
struct BmpRowsFile {
    BmpLayout layout;
    // One row in the layout the whole picture would get (format, masks,
    // palette), for the rows to be worked in.
    Bitmap row;
    // What lies around the pixel data, kept as loadBmpFile keeps it.
    std::shared_ptr<const BmpFileLayout> record;
};

// Reads and checks the headers of the regular file open as fd as loadBmpFile
// does, with the same refusals (the pixel memory of the whole picture
// included, so that no file is taken this way that the whole-picture reader
// refuses), without reading the pixels. Nothing for a file that is not
// rewritten row for row: empty, compressed, or with a head the writer would
// lay out anew.
std::optional<BmpRowsFile> openBmpRows(int fd, const std::string& path);

// A bitmap read from a file is written as that file was laid out (see
// BmpFileLayout.h) while it still has that size and layout. Otherwise: encodes
// in the bitmap's own format: palette, depth and masks kept, rows
// bottom-up, a 40-byte header plus masks where needed. Device writes 32-bit.
std::vector<std::uint8_t> encodeBmp(const Bitmap& bitmap);

// Encodes and replaces the file safely (see SafeFile.h). EFCreateError on failure.
// The rows are written straight from the bitmap, without an encoded copy.
void saveBmpFile(const Bitmap& bitmap, const std::string& path);

// Writes what saveBmpFile would write into a temporary file of a safe
// replacement (see SafeFile.h), rows straight from the bitmap; the caller
// syncs and renames.
// Returns the bytes written. EFCreateError on failure.
std::uint64_t writeBmpTo(const Bitmap& bitmap, TempFile& temp);

// The headers, masks and palette that encodeBmp puts before the rows; the rows
// follow as they are in the bitmap, bottom row first.
std::vector<std::uint8_t> encodeBmpHeaders(const Bitmap& bitmap);

} // namespace graphics
