// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the two pictures bench/inplace.sh times: a 24-bit picture with smooth
// gradients and noise (so nothing compresses it away), and the same picture
// reduced to the 8-bit halftone table.
//   make_bench_bitmaps WIDTH HEIGHT OUT24.bmp OUT8.bmp
#include "engine/graphics/Bitmap.h"
#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/Draw.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT OUT24.bmp OUT8.bmp\n", argv[0]);
        return 2;
    }
    try {
        const int width = std::stoi(argv[1]);
        const int height = std::stoi(argv[2]);
        graphics::Bitmap picture(width, height, graphics::PixelFormat::Bit24);
        std::mt19937 random(42);
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = picture.row(y).data();
            for (int x = 0; x < width; ++x) {
                const unsigned noise = random() & 15u;
                row[3 * x] = static_cast<std::uint8_t>((x * 255 / (width > 1 ? width - 1 : 1)) ^ noise);
                row[3 * x + 1] = static_cast<std::uint8_t>((y * 255 / (height > 1 ? height - 1 : 1)) ^ noise);
                row[3 * x + 2] = static_cast<std::uint8_t>(((x + y) & 255) ^ noise);
            }
        }
        graphics::saveBmpFile(picture, argv[3]);
        graphics::Bitmap indexed(width, height, graphics::PixelFormat::Bit8);
        graphics::draw(indexed, picture, 0, 0);
        graphics::saveBmpFile(indexed, argv[4]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
