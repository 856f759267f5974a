// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/batch/BatchLog.h"

#include <gtest/gtest.h>

namespace {

using namespace batch;

// Each case builds its line through one helper and checks both style and exact text. The heading
// is wrapped by hand as a Plain LogLine so it goes through the same check.
TEST(BatchLog, LinesAreTheFixedTextsTabsAndNames)
{
    // what labels the row in SCOPED_TRACE, so a failure names its case.
    const struct {
        const char* what;
        LogLine line;
        LineStyle style;
        const char* text;
    } cases[] = {
        {"heading", {LineStyle::Plain, headingText()}, LineStyle::Plain, "Tonsa for XP 連続処理の結果"},
        {"folder", folderLine("/画像/"), LineStyle::Plain, "フォルダ:\t/画像/"},
        {"done, grey", doneLine(colour::Operation::Gray, "a.bmp"), LineStyle::Plain,
         "グレースケール化処理しました:\ta.bmp"},
        {"done, exchange", doneLine(colour::Operation::Exchange, "b.bmp"), LineStyle::Plain,
         "色交換モード処理しました:\tb.bmp"},
        {"done, invert", doneLine(colour::Operation::Invert, "c.bmp"), LineStyle::Plain,
         "色反転モード処理しました:\tc.bmp"},
        {"done, inverted grey", doneLine(colour::Operation::InvertGray, "d.bmp"), LineStyle::Plain,
         "反転グレースケール化処理しました:\td.bmp"},
        {"format change", formatChangeLine("f.bmp", 0, 7), LineStyle::Notice,
         "フォーマット変更しました:\tf.bmp\tデバイス依存フォーマット → 32bit : TrueColor(RGB Comp)ビットマップ"},
        {"failure", failureLine("g.bmp"), LineStyle::Error, "処理できませんでした:\tg.bmp\t未サポートフォーマット"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Format changes are Notice lines and failures are Error lines. Every other line is Plain.
        EXPECT_EQ(c.line.style, c.style);
        EXPECT_EQ(c.line.text, c.text);
    }
}

TEST(BatchLog, SeparatorsAreSingleTabsAndASpacedArrow)
{
    // The two ordinals pick the format texts. The 3 and 6 here give texts that match
    // PixelFormatLabel's 8-bit and 24-bit labels.
    const std::string line = formatChangeLine("x", 3, 6).text;
    EXPECT_NE(line.find("\tx\t"), std::string::npos);
    EXPECT_NE(line.find("ビットマップ \xE2\x86\x92 24bit"), std::string::npos); // U+2192 with a space either side
}

TEST(BatchLog, ConfirmationIsTheSentenceLineFeedCarriageReturnAndName)
{
    // The sentence is followed by LF and then CR, in that order, and then the name.
    EXPECT_EQ(confirmationText("表.bmp"), "現在の設定で画像処理し、上書きします.\n\r表.bmp");
    const std::string text = confirmationText("");
    // With an empty name the text ends at the LF CR pair, so the separator does not depend on
    // there being a name.
    EXPECT_EQ(text.substr(text.size() - 3), ".\n\r"); // single-byte full stop, then LF, then CR
}

} // namespace
