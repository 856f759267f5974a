// SPDX-License-Identifier: GPL-2.0-or-later
#include "PngReference.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <png.h>
#include <stdexcept>

namespace bmptest {

// Decodes any PNG into row-major pixels of four 16-bit channels (red, green, blue, alpha).
// Failures throw std::runtime_error.
ReferenceImage readPng(const std::string& path)
{
    // The file is closed on every way out, throws included.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        throw std::runtime_error("cannot open " + path);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw std::runtime_error("libpng setup failed");
    }
    ReferenceImage image;
    std::vector<png_byte> rows;
    std::vector<png_bytep> rowPointers;
    // libpng jumps back here on any decoding error. The structures are freed and the error becomes
    // an exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error("bad PNG " + path);
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    // Recorded before the transforms, because expanding turns lower depths into 8. Later steps
    // widen their tolerance only for 16-bit sources.
    image.bitDepth = png_get_bit_depth(png, info) == 16 ? 16 : 8;
    png_set_expand(png); // palette and low-depth grey to 8 bits, tRNS to alpha
    png_set_gray_to_rgb(png);
    // Gives every pixel four channels, adding an opaque alpha where the file has none.
    png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    // After the transforms the depth is 8 or 16 and each pixel has 4 samples.
    const int depth = png_get_bit_depth(png, info);
    rows.resize(rowBytes * static_cast<std::size_t>(image.height));
    rowPointers.resize(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rowPointers[std::size_t(y)] = rows.data() + std::size_t(y) * rowBytes;
    png_read_image(png, rowPointers.data());
    png_destroy_read_struct(&png, &info, nullptr);

    image.pixels.resize(std::size_t(image.width) * std::size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        const png_byte* r = rowPointers[std::size_t(y)];
        for (int x = 0; x < image.width; ++x) {
            auto& p = image.pixels[std::size_t(y) * image.width + x];
            for (int c = 0; c < 4; ++c) {
                if (depth == 16) {
                    const png_byte* s = r + (std::size_t(x) * 4 + c) * 2;
                    // PNG stores 16-bit samples high byte first.
                    p[c] = static_cast<std::uint16_t>((s[0] << 8) | s[1]);
                } else {
                    // Multiplying by 257 maps 0..255 onto 0..65535 exactly, so 255 becomes 65535
                    // and matches the 16-bit scale.
                    p[c] = static_cast<std::uint16_t>(r[std::size_t(x) * 4 + c] * 257);
                }
            }
        }
    }
    return image;
}

} // namespace bmptest
