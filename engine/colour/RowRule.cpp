// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/colour/RowRule.h"

#include "engine/colour/Refused.h"

#include <cstring>

namespace colour {

namespace {

// 0x00BBGGRR, with the high byte that marks a colour no pixel matches.
std::uint32_t packed(const ExchangeColour& c)
{
    return *shallowOf(c.rgb) | (c.matchable ? 0u : 0xFF000000u);
}

// Red and blue change places; the high byte stays.
std::uint32_t blueFirst(std::uint32_t c)
{
    // For example, 0x00112233 becomes 0x00332211. Kernels compare in the row's byte order, so
    // blue-first rows need this swap.
    return (c & 0xFF00FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu);
}

} // namespace

RowRule::RowRule(const Rule& rule, RowLayout layout)
{
    const RowKernels& kernels = operationInfo(rule.operation).rowKernels;
    if (layout == RowLayout::Bgrx)
        kernel_ = kernels.scalar4;
    else
        kernel_ = hasSsse3() ? kernels.ssse3 : kernels.scalar;
    if (rule.operation != Operation::Exchange)
        return;
    // The refusal happens in the constructor, so a caller that builds the RowRule before touching
    // pixels throws with the bitmap untouched.
    if (!fitsEightBits(rule))
        throw ERefused({graphics::ErrorCode::BitmapColourTooDeep, {}});
    const std::uint32_t c1 = packed(rule.color1);
    const std::uint32_t c2 = packed(rule.color2);
    const bool redFirst = layout == RowLayout::Rgb;
    colours_ = {redFirst ? c1 : blueFirst(c1), redFirst ? c2 : blueFirst(c2), rule.tolerance};
}

void WatchedRowRule::apply(std::uint8_t* row, std::size_t pixels)
{
    // Once any row has differed, later rows skip the copy and the comparison.
    if (changed_) {
        rule_.apply(row, pixels);
        return;
    }
    std::memcpy(before_.data(), row, before_.size());
    rule_.apply(row, pixels);
    changed_ = std::memcmp(before_.data(), row, before_.size()) != 0;
}

} // namespace colour
