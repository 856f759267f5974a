// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The picture a PNG header (IHDR) describes: size, colour type, bit depth,
// interlacing; and how its rows are laid out in memory (as in the file, one
// filter-free row after another, 16-bit samples big-endian).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace png {

enum class ColourType : std::uint8_t { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

struct PngLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 8;
    ColourType colourType = ColourType::Rgb;
    bool interlaced = false;

    int channels() const; // samples per pixel, alpha included
    int colourChannels() const { return colourType == ColourType::Rgb || colourType == ColourType::Rgba ? 3 : 1; }
    bool hasAlpha() const { return colourType == ColourType::GreyAlpha || colourType == ColourType::Rgba; }
    int bitsPerPixel() const { return channels() * bitDepth; }
    std::size_t rowBytes() const { return (std::size_t(width) * std::size_t(bitsPerPixel()) + 7) / 8; }
    unsigned maxSample() const { return (1u << bitDepth) - 1u; }
};

// Reads and checks IHDR's 13 bytes (every combination the format allows).
// Throws graphics::EInvalidGraphic otherwise.
PngLayout parseHeader(std::span<const std::uint8_t> ihdr);

// "RGB 8-bit", "palette 4-bit, interlaced", ... for the tool's info line.
std::string describeLayout(const PngLayout& layout, bool hasTransparencyChunk);

} // namespace png
