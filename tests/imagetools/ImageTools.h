// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Running the tools users have (ImageMagick, tiffcp, gifbuild, exiftool) on
// pictures made at test time, and holding our operations against
// ImageMagick's own on the same picture.

#include "engine/colour/Rule.h"

#include <cstdint>
#include <string>
#include <vector>

namespace imagetools {

// Runs a shell command; throws with its text when it fails.
void run(const std::string& command);
// A shell command's standard output.
std::vector<std::uint8_t> output(const std::string& command);

// Quotes a text for the shell.
std::string quoted(const std::string& text);

// Every frame's or page's pixels as ImageMagick reads them, after its
// options: 16-bit red, green, blue and alpha.
std::vector<std::uint16_t> magickPixels(const std::string& path, const std::string& options = "");

// Pixels whose red, green or blue differ between two readings of one picture
// (alpha is not compared, and pixels transparent in `a` are not counted: their
// colour shows nowhere). Readings of different sizes count as all differing.
std::size_t differingColours(const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b);

// An operation and ImageMagick's options doing the same.
struct MagickOperation {
    std::string name;
    colour::Rule rule;
    std::string options;
};

// The four operations for a picture whose colours have `top` + 1 levels per
// channel (255 for 8 bits; a palette's entries count): invert (-negate),
// grayscale and inverted grayscale (the truncated average, by -fx), and the
// exchange of the colours of two of its pixels (-opaque through a colour the
// picture does not hold).
std::vector<MagickOperation> magickOperations(const std::string& picture, unsigned top);

} // namespace imagetools
