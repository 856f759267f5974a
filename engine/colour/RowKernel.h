#pragma once
// The shape of a colour operation's per-row kernel: it works on the first
// `pixels` pixels of a 24-bit row (3 bytes per pixel: blue, green, red) and
// touches no byte after them.

#include <cstddef>
#include <cstdint>

namespace colour {

// color1/color2: resolved explicit colours 0x00BBGGRR (read by the exchange only).
using RowKernel = void (*)(std::uint8_t* row, std::size_t pixels, std::uint32_t color1, std::uint32_t color2);

// One operation's kernels: pixel by pixel on any processor, and with SSSE3
// (call that one only when hasSsse3() is true).
struct RowKernels {
    RowKernel scalar;
    RowKernel ssse3;
};

bool hasSsse3();

} // namespace colour
