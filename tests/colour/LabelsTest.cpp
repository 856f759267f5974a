// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/colour/ModeLabel.h"
#include "engine/colour/Operation.h"
#include "engine/colour/PixelFormatLabel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace colour;

// Ordinals 0..8 each have their own text. Every other ordinal gives the same fallback, sampled at
// 9, 100 and 255.
TEST(PixelFormatLabel, EveryOrdinal)
{
    const struct {
        int ordinal;
        const char* text;
    } cases[] = {
        {0, "デバイス依存フォーマット"},
        {1, "1bit : モノクロ ビットマップ"},
        {2, "4bit : 16色 ビットマップ"},
        {3, "8bit : 256色 ビットマップ"},
        {4, "15bit : TrueColor(RGB Comp)ビットマップ"},
        {5, "16bit : TrueColor(BitField)ビットマップ"},
        {6, "24bit : TrueColorビットマップ"},
        {7, "32bit : TrueColor(RGB Comp)ビットマップ"},
        {8, "Custom : カスタムフォーマットビットマップ"},
        {9, "Unknwon : 未サポートフォーマット"},
        {100, "Unknwon : 未サポートフォーマット"},
        {255, "Unknwon : 未サポートフォーマット"},
    };
    // The ordinal is passed as an 8-bit value, so 255 is the largest that can be asked about.
    for (const auto& c : cases)
        EXPECT_EQ(PixelFormatLabel(static_cast<std::uint8_t>(c.ordinal)), c.text) << "ordinal " << c.ordinal;
}

// Each of the four operations maps to its own label. modeOf supplies a number for the failure
// message.
TEST(ModeLabel, FourModesSetTheirText)
{
    const struct {
        Operation operation;
        const char* text;
    } cases[] = {{Operation::Exchange, "色交換モード"},
                 {Operation::Invert, "色反転モード"},
                 {Operation::Gray, "グレースケール化"},
                 {Operation::InvertGray, "反転グレースケール化"}};
    for (const auto& c : cases)
        EXPECT_EQ(ModeLabel(c.operation), c.text) << "mode " << modeOf(c.operation);
}

} // namespace
