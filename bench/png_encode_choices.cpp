// SPDX-License-Identifier: GPL-2.0-or-later
// Decodes a PNG and encodes its pixels again with each of a table of zlib
// levels, strategies and filter choices, printing time and size per choice:
// the measurements behind png::defaultEncodeChoices.
//   png_encode_choices FILE.png

#include "engine/png/PngEncoding.h"
#include "engine/png/PngImage.h"

#include <png.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>

namespace {

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.png\n", argv[0]);
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    const png::PngImage image = png::loadPngFile(argv[1]);
    std::printf("read and decode: %.3f s\n", secondsSince(start));

    struct Row {
        const char* name;
        png::EncodeChoices choices;
    };
    const Row rows[] = {
        {"level 1, filtered, all filters", {1, Z_FILTERED, PNG_ALL_FILTERS}},
        {"level 3, filtered, all filters", {3, Z_FILTERED, PNG_ALL_FILTERS}},
        {"level 6, filtered, all filters", {6, Z_FILTERED, PNG_ALL_FILTERS}},
        {"rle, all filters", {1, Z_RLE, PNG_ALL_FILTERS}},
        {"rle, paeth", {1, Z_RLE, PNG_FILTER_PAETH}},
        {"rle, sub", {1, Z_RLE, PNG_FILTER_SUB}},
        {"huffman only, all filters", {1, Z_HUFFMAN_ONLY, PNG_ALL_FILTERS}},
        {"huffman only, paeth", {1, Z_HUFFMAN_ONLY, PNG_FILTER_PAETH}},
        {"huffman only, sub", {1, Z_HUFFMAN_ONLY, PNG_FILTER_SUB}},
    };
    for (const Row& row : rows) {
        start = std::chrono::steady_clock::now();
        const std::size_t size = png::encodeStream(image, row.choices).size();
        std::printf("%-34s %.3f s  %zu bytes\n", row.name, secondsSince(start), size);
    }
    return 0;
}
