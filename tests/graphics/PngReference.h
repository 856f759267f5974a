// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Reads a reference PNG into 16-bit-per-channel RGBA, whatever its type, so
// that decoded bitmaps can be compared with it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bmptest {

struct ReferenceImage {
    int width = 0;
    int height = 0;
    int bitDepth = 8;                                 // of the file: 16-bit references hold finer levels than 8 bits
    std::vector<std::array<std::uint16_t, 4>> pixels; // R, G, B, A scaled to 0..65535, rows top-down
    const std::array<std::uint16_t, 4>& at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// Throws std::runtime_error when the file cannot be read as PNG.
ReferenceImage readPng(const std::string& path);

} // namespace bmptest
