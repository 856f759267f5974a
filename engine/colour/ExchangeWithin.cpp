/*
 * Exchanges two colours within a tolerance over a row of three-byte pixels. A pixel whose three
 * channels all lie within the tolerance of colour 1 takes colour 2; otherwise one near colour 2
 * takes colour 1.
 */
#include "engine/colour/ProcessRowKernels.h"

#include <cstddef>
#include <cstdlib>

namespace colour::kernels {

namespace {

// A colour with a non-zero high byte matches no pixel. With tolerance 2, a red byte of 10 matches
// a colour red of 12 but not 13.
bool within(const std::uint8_t* p, std::uint32_t c, int tolerance)
{
    // B, G, R in the row; 0x00BBGGRR in the colour.
    return (c >> 24) == 0 && std::abs(int(p[2]) - int(c & 0xFF)) <= tolerance &&
           std::abs(int(p[1]) - int((c >> 8) & 0xFF)) <= tolerance &&
           std::abs(int(p[0]) - int((c >> 16) & 0xFF)) <= tolerance;
}

void store(std::uint8_t* p, std::uint32_t c)
{
    p[0] = static_cast<std::uint8_t>((c >> 16) & 0xFF);
    p[1] = static_cast<std::uint8_t>((c >> 8) & 0xFF);
    p[2] = static_cast<std::uint8_t>(c & 0xFF);
}

} // namespace

void exchangeRowWithin(std::uint8_t* row, std::int32_t width, std::uint32_t color1, std::uint32_t color2, int tolerance)
{
    // A zero or negative width processes no pixel.
    for (std::size_t x = 0; x < static_cast<std::size_t>(width > 0 ? width : 0); ++x) {
        std::uint8_t* p = row + 3 * x;
        // Colour 1 is tested first, so a pixel near both colours becomes colour 2.
        if (within(p, color1, tolerance))
            store(p, color2);
        else if (within(p, color2, tolerance))
            store(p, color1);
    }
}

} // namespace colour::kernels
