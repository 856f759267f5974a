// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/tiff/TiffImage.h"

#include "engine/graphics/PixelMemory.h"
#include "engine/graphics/ReadFile.h"
#include "engine/tiff/TiffError.h"

namespace tiffile {

TiffImage readTiff(std::vector<std::uint8_t> file)
{
    // The bytes are moved into image before parsing, so structure and pages are read from the
    // buffer the image keeps; readPages needs the parsed structure, which fixes the order.
    TiffImage image;
    image.file = std::move(file);
    image.structure = parseStructure(image.file);
    image.pages = readPages(image.file, image.structure);
    return image;
}

TiffImage loadTiffFile(const std::string& path)
{
    return readTiff(graphics::readCheckedFile(
        path, 8,
        [](std::span<const std::uint8_t> head) {
            // A head that fails hasTiffHeader is refused with TiffNotTiff.
            if (!hasTiffHeader(head))
                refuse(graphics::ErrorCode::TiffNotTiff);
        },
        // The file is held whole; one larger than a picture may be is not read.
        graphics::pixelMemoryBudget()));
}

TiffImage loadTiffFile(int fd, const std::string& path)
{
    return readTiff(graphics::readWholeFile(fd, path, graphics::pixelMemoryBudget()));
}

EncodedTiff::EncodedTiff(const TiffImage& image)
{
    // placeBlocks does all the layout work; the constructor only stores its result in placed_.
    placeBlocks(image.file, image.structure, image.pages, image.newBlocks, placed_);
}

std::vector<std::uint8_t> EncodedTiff::bytes() const
{
    // Joins the pieces in order into one buffer; with no pieces the result is empty.
    std::vector<std::uint8_t> out;
    for (const auto& piece : placed_.pieces)
        out.insert(out.end(), piece.begin(), piece.end());
    return out;
}

} // namespace tiffile
