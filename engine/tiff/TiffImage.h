// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A TIFF file held for recolouring: its bytes, its directories and pictures,
// and the strips or tiles encoded anew. Saving writes every byte back where it
// was except the image data that changed and the offsets and byte counts that
// point at it (TiffWriter.h), and a colour map that changed.

#include "engine/tiff/TiffPage.h"
#include "engine/tiff/TiffStructure.h"
#include "engine/tiff/TiffWriter.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tiffile {

struct TiffImage {
    // The file as read. Changes that keep every length (a colour map, image
    // data mapped byte for byte) are made here in place.
    std::vector<std::uint8_t> file;
    Structure structure;
    std::vector<TiffPage> pages;
    std::vector<NewBlock> newBlocks; // strips or tiles encoded again
};

// Checks a whole file held in memory: its directories and every picture's
// layout and image data (no pixel is decoded). Throws
// graphics::EInvalidGraphic saying what is wrong or what cannot be written back.
TiffImage readTiff(std::vector<std::uint8_t> file);

// Reads and checks a file; EFOpenError when it cannot be read. The file is
// held whole (its directories may lie anywhere in it), so one larger than the
// pixel memory budget is refused with EOutOfResources.
TiffImage loadTiffFile(const std::string& path);
// As above, from a regular file already open (a caller may hold it locked);
// path names it in messages.
TiffImage loadTiffFile(int fd, const std::string& path);

// The bytes of the file to write, as consecutive pieces pointing into the
// image and into this object (the offsets and byte counts that changed).
class EncodedTiff {
  public:
    explicit EncodedTiff(const TiffImage& image);
    EncodedTiff(const EncodedTiff&) = delete;
    EncodedTiff& operator=(const EncodedTiff&) = delete;
    const std::vector<std::span<const std::uint8_t>>& pieces() const { return placed_.pieces; }
    std::vector<std::uint8_t> bytes() const;

  private:
    PlacedFile placed_;
};

} // namespace tiffile
