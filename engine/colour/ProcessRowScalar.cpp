/*
 * Per-pixel row kernel over 24-bit rows stored blue first; it runs alone or on the pixels left
 * after the SSSE3 steps. Exchange swaps pixels equal to colour 1 or colour 2, invert flips every
 * byte, and the two gray modes write the channel average, flipped for inverted gray. Any other
 * mode leaves the row unchanged.
 */
#include "engine/colour/ProcessRowKernels.h"

#include <cstddef>

namespace colour::kernels {

namespace {

// A packed colour matches a pixel only if its high byte is 0.
constexpr bool isExplicit(std::uint32_t c)
{
    return (c >> 24) == 0;
}

void storeColor(std::uint8_t* p, std::uint32_t c)
{
    p[0] = static_cast<std::uint8_t>((c >> 16) & 0xFF);
    p[1] = static_cast<std::uint8_t>((c >> 8) & 0xFF);
    p[2] = static_cast<std::uint8_t>(c & 0xFF);
}

std::uint8_t grayOf(const std::uint8_t* p)
{
    const unsigned sum = unsigned(p[0]) + p[1] + p[2];
    // This is a truncating average; for example, 10, 11 and 13 sum to 34 and give 11.
    return static_cast<std::uint8_t>(sum / 3);
}

} // namespace

void processRowScalar(std::uint8_t* row, std::int32_t width, ProcessMode mode, std::uint32_t color1,
                      std::uint32_t color2)
{
    if (width <= 0)
        return;
    const std::size_t pixels = static_cast<std::size_t>(width);
    switch (mode) {
    case kModeExchange: {
        // There is nothing to swap when the colours are equal or when neither can match.
        if (color1 == color2 || (!isExplicit(color1) && !isExplicit(color2)))
            return;
        for (std::size_t x = 0; x < pixels; ++x) {
            std::uint8_t* p = row + 3 * x;
            // A colour with a set high byte can never equal this value, so it is only ever
            // written, as its low 24 bits.
            const std::uint32_t packed = p[2] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[0]) << 16);
            if (packed == color1)
                storeColor(p, color2);
            else if (packed == color2)
                storeColor(p, color1);
        }
        break;
    }
    case kModeInvert:
        for (std::size_t i = 0; i < 3 * pixels; ++i)
            row[i] = static_cast<std::uint8_t>(~row[i]);
        break;
    case kModeGray:
    case kModeInvertGray: {
        const std::uint8_t flip = mode == kModeInvertGray ? 0xFF : 0x00;
        for (std::size_t x = 0; x < pixels; ++x) {
            std::uint8_t* p = row + 3 * x;
            const auto a = static_cast<std::uint8_t>(grayOf(p) ^ flip);
            p[0] = p[1] = p[2] = a;
        }
        break;
    }
    default:
        break;
    }
}

} // namespace colour::kernels
