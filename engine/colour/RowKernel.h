// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The shape of an operation's kernels over rows of 8-bit channels.

#include <cstddef>
#include <cstdint>

namespace colour {

// The exchange's colours as a row kernel compares them: in the row's own byte
// order, byte k of a pixel against byte k of the colour (so red and blue are
// swapped from 0x00BBGGRR for rows stored blue first; RowRule does that). A
// colour whose high byte is set matches no pixel but is still written, as its
// low 24 bits. The other operations read nothing of it.
struct RowColours {
    std::uint32_t color1 = 0;
    std::uint32_t color2 = 0;
    int tolerance = 0; // 8-bit steps per channel; 0 compares exactly
};

// Works on the first `pixels` pixels of a row and touches no byte after them.
using RowKernel = void (*)(std::uint8_t* row, std::size_t pixels, const RowColours& colours);

// One operation's row kernels.
struct RowKernels {
    RowKernel scalar;  // 3 bytes a pixel, any processor
    RowKernel ssse3;   // 3 bytes a pixel, SSSE3: call only when hasSsse3()
    RowKernel scalar4; // 4 bytes a pixel, the fourth (unused) byte kept
};

bool hasSsse3();

} // namespace colour
