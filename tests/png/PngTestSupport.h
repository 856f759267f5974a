// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Small PNG files written for the tests through libpng itself, and libpng's
// own reading of a file's rows to hold our decoder against.

#include "engine/png/PngLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pngtest {

struct PngSpec {
    png::PngLayout layout;
    std::vector<std::uint8_t> rows;         // height * rowBytes, as stored in the file
    std::vector<std::uint8_t> palette;      // R G B per entry
    std::vector<std::uint8_t> transparency; // tRNS data as in the file
    int filter = -1;                        // one PNG_FILTER_* to force, or libpng's choice
    // Whole chunks (makeChunk) placed right after IHDR, and right before IEND.
    std::vector<std::vector<std::uint8_t>> early;
    std::vector<std::vector<std::uint8_t>> late;
};

std::vector<std::uint8_t> writePng(const PngSpec& spec);

// The rows as libpng reads them (no transformations, interlacing undone).
std::vector<std::uint8_t> libpngRows(const std::vector<std::uint8_t>& file);

// Chunk names in file order.
std::vector<std::string> chunkNames(const std::vector<std::uint8_t>& file);

// Every chunk but IDAT, whole, in order.
std::vector<std::vector<std::uint8_t>> chunksBesidesImageData(const std::vector<std::uint8_t>& file);

// The IDAT chunks, whole.
std::vector<std::vector<std::uint8_t>> imageDataChunks(const std::vector<std::uint8_t>& file);


} // namespace pngtest
