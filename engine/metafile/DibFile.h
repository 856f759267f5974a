// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A device-independent bitmap as metafile records carry it (a header with its
// colour table, then the pixels, together or apart) made into a file an SVG
// image can show: a BMP file with the file header put in front, or the JPEG or
// PNG file such a bitmap may hold.

#include "engine/graphics/Color.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace metafile {

struct DibPicture {
    std::vector<std::uint8_t> file;
    std::string mimeType; // "image/bmp", "image/jpeg", "image/png"
    int width = 0;
    int height = 0;        // pixels, positive
    bool bottomUp = true;  // rows stored from the bottom (the usual order)
    bool monochrome = false;
    std::size_t paletteAt = 0; // where the colour table lies in file
    int paletteEntryBytes = 4;
};

// info: the header and colour table; bits: the pixels. nullopt when the header
// is none we know, or the pixels are fewer than it promises, or the picture is
// too large to be a pattern or an image of a metafile we play.
std::optional<DibPicture> dibPicture(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits);

// A packed bitmap: header, colour table and pixels in one block.
std::optional<DibPicture> packedDibPicture(std::span<const std::uint8_t> dib);

// A monochrome picture's two colours replaced: 0 bits become zero, 1 bits one
// (a pattern brush made of a monochrome bitmap takes the text and background
// colours where it fills).
void recolourMonochrome(DibPicture& picture, graphics::TColor zero, graphics::TColor one);

} // namespace metafile
