// SPDX-License-Identifier: GPL-2.0-or-later
// Every text the engine shows users, in both languages: Japanese byte for byte
// as it has always been, English with no Japanese character left in it.
#include "tests/text/JapaneseText.h"

#include "engine/batch/BatchLog.h"
#include "engine/colour/ModeLabel.h"
#include "engine/colour/PixelFormatLabel.h"
#include "engine/graphics/Errors.h"
#include "engine/metafile/Metafile.h"
#include "engine/text/Translate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using text::Language;

// One row of the table: name names the test, and make builds the text in the language current when
// it is called.
struct EngineText {
    const char* name;
    // make runs only after the test has set the language, so each lambda must build its text when
    // called and not hold a text made earlier.
    std::function<std::string()> make;
    const char* japanese;
    const char* english;
};

// Returns the what() of a std::exception thrown by failing; when nothing is thrown, the
// placeholder text makes the comparison fail readably. Other exception types pass through.
std::string messageOf(const std::function<void()>& failing)
{
    try {
        failing();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

// Rows reuse numbers: format_change passes 3 and 6, the same numbers as the format_3 and format_6
// rows, so those labels appear inside that line; 9, one past the highest listed number 8, gets the
// unknown label; cannot_open keeps "%1" in its path, and pixel_budget expects the same text as
// out_of_memory.
const EngineText kTexts[] = {
    {"heading", [] { return batch::headingText(); }, "Tonsa for XP 連続処理の結果", "Tonsa for XP batch results"},
    {"folder_line", [] { return batch::folderLine("/pics/").text; }, "フォルダ:\t/pics/", "Folder:\t/pics/"},
    {"done_exchange", [] { return batch::doneLine(colour::Operation::Exchange, "a.bmp").text; },
     "色交換モード処理しました:\ta.bmp", "Processed (Swap Colors):\ta.bmp"},
    {"done_invert", [] { return batch::doneLine(colour::Operation::Invert, "a.bmp").text; },
     "色反転モード処理しました:\ta.bmp", "Processed (Invert Colors):\ta.bmp"},
    {"done_gray", [] { return batch::doneLine(colour::Operation::Gray, "a.bmp").text; },
     "グレースケール化処理しました:\ta.bmp", "Processed (Grayscale):\ta.bmp"},
    {"done_inverted_gray", [] { return batch::doneLine(colour::Operation::InvertGray, "a.bmp").text; },
     "反転グレースケール化処理しました:\ta.bmp", "Processed (Invert and Grayscale):\ta.bmp"},
    {"format_change", [] { return batch::formatChangeLine("p.bmp", 3, 6).text; },
     "フォーマット変更しました:\tp.bmp\t8bit : 256色 ビットマップ → 24bit : TrueColorビットマップ",
     "Format changed:\tp.bmp\t8bit : 256-color bitmap → 24bit : TrueColor bitmap"},
    {"failure_line", [] { return batch::failureLine("t.bmp").text; },
     "処理できませんでした:\tt.bmp\t未サポートフォーマット", "Could not process:\tt.bmp\tUnsupported format"},
    {"unsupported_format", [] { return std::string(batch::unsupportedFormatText()); }, "未サポートフォーマット",
     "Unsupported format"},
    {"confirmation", [] { return batch::confirmationText("a.bmp"); }, "現在の設定で画像処理し、上書きします.\n\ra.bmp",
     "The picture will be processed with the current settings and overwritten.\n\ra.bmp"},
    {"mode_exchange", [] { return colour::ModeLabel(colour::Operation::Exchange); }, "色交換モード", "Swap Colors"},
    {"mode_invert", [] { return colour::ModeLabel(colour::Operation::Invert); }, "色反転モード", "Invert Colors"},
    {"mode_gray", [] { return colour::ModeLabel(colour::Operation::Gray); }, "グレースケール化", "Grayscale"},
    {"mode_inverted_gray", [] { return colour::ModeLabel(colour::Operation::InvertGray); }, "反転グレースケール化",
     "Invert and Grayscale"},
    {"format_0", [] { return colour::PixelFormatLabel(0); }, "デバイス依存フォーマット", "Device-dependent format"},
    {"format_1", [] { return colour::PixelFormatLabel(1); }, "1bit : モノクロ ビットマップ",
     "1bit : Monochrome bitmap"},
    {"format_2", [] { return colour::PixelFormatLabel(2); }, "4bit : 16色 ビットマップ", "4bit : 16-color bitmap"},
    {"format_3", [] { return colour::PixelFormatLabel(3); }, "8bit : 256色 ビットマップ", "8bit : 256-color bitmap"},
    {"format_4", [] { return colour::PixelFormatLabel(4); }, "15bit : TrueColor(RGB Comp)ビットマップ",
     "15bit : TrueColor (RGB Comp) bitmap"},
    {"format_5", [] { return colour::PixelFormatLabel(5); }, "16bit : TrueColor(BitField)ビットマップ",
     "16bit : TrueColor (BitField) bitmap"},
    {"format_6", [] { return colour::PixelFormatLabel(6); }, "24bit : TrueColorビットマップ",
     "24bit : TrueColor bitmap"},
    {"format_7", [] { return colour::PixelFormatLabel(7); }, "32bit : TrueColor(RGB Comp)ビットマップ",
     "32bit : TrueColor (RGB Comp) bitmap"},
    {"format_8", [] { return colour::PixelFormatLabel(8); }, "Custom : カスタムフォーマットビットマップ",
     "Custom : Custom format bitmap"},
    {"format_unknown", [] { return colour::PixelFormatLabel(9); }, "Unknwon : 未サポートフォーマット",
     "Unknown : Unsupported format"},
    {"invalid_graphic", [] { return std::string(graphics::EInvalidGraphic().what()); },
     "ビットマップイメージが不正です", "The bitmap image is not valid"},
    {"read_error", [] { return std::string(graphics::EReadError().what()); }, "ストリーム読み込みエラー",
     "Stream read error"},
    {"cannot_open", [] { return std::string(graphics::EFOpenError("/pics/%1.bmp").what()); },
     "ファイル /pics/%1.bmp は開けません", "Cannot open file /pics/%1.bmp"},
    {"cannot_create", [] { return std::string(graphics::EFCreateError("/pics/a.bmp").what()); },
     "ファイル /pics/a.bmp を作成できません", "Cannot create file /pics/a.bmp"},
    {"out_of_memory", [] { return std::string(graphics::EOutOfResources().what()); }, "メモリが不足しています",
     "Not enough memory"},
    {"pixel_budget", [] { return std::string(graphics::EPixelBudget(2, 1).what()); }, "メモリが不足しています",
     "Not enough memory"},
    {"invalid_metafile",
     [] {
         // Sixty-four zero bytes read as an enhanced metafile; the row expects the
         // invalid-metafile message from the exception this throws.
         return messageOf(
             [] { metafile::Metafile::fromBytes(std::vector<std::uint8_t>(64, 0), metafile::MetafileKind::Enhanced); });
     },
     "メタファイルが不正です", "The metafile is not valid"},
};

// GoogleTest finds this through argument-dependent lookup and prints the row by its name in
// failure messages, since the std::function cannot be printed.
void PrintTo(const EngineText& row, std::ostream* out)
{
    *out << row.name;
}

// Each test chooses the language; the process's choice is put back after it.
class EngineTexts : public testing::TestWithParam<EngineText> {
  protected:
    // TearDown runs after failed expectations too, so the next test always sees the language as it
    // was before this one.
    void TearDown() override { text::setLanguage(before_); }

  private:
    // Read when the fixture is constructed, which is before the test body changes the language.
    Language before_ = text::currentLanguage();
};

TEST_P(EngineTexts, JapaneseIsTheSpecifiedTextByteForByte)
{
    // The language is set before make runs, because the text is looked up when it is built.
    text::setLanguage(Language::Japanese);
    EXPECT_EQ(GetParam().make(), GetParam().japanese);
}

TEST_P(EngineTexts, EnglishHasNoJapaneseCharacterLeft)
{
    text::setLanguage(Language::English);
    const std::string english = GetParam().make();
    EXPECT_EQ(english, GetParam().english);
    // This checks the expected English string itself as well; on failure, the message shows the
    // line that still holds Japanese.
    EXPECT_EQ(texttest::firstJapaneseLine(english), std::nullopt);
}

// Each row's name becomes the test's suffix, such as
// Everything/EngineTexts.JapaneseIsTheSpecifiedTextByteForByte/heading; the names use only
// letters, digits and '_'.
INSTANTIATE_TEST_SUITE_P(Everything, EngineTexts, testing::ValuesIn(kTexts),
                         [](const auto& row) { return std::string(row.param.name); });

// Every failure and warning of the engine goes through the one table: its
// Japanese text is written in Japanese (no English sentence left at a throw
// site), its English text has no Japanese left, and both take the same
// arguments.
TEST(ErrorTable, EveryCodeSpeaksBothLanguagesWithTheSameArguments)
{
    // A plain TEST has no fixture, so the language is saved here; only EXPECT macros follow, so
    // the restore at the end is always reached.
    const Language before = text::currentLanguage();
    // Distinct markers let each argument's place be searched for separately in both texts.
    const std::vector<std::string> arguments = {"<1>", "<2>", "<3>"};
    // Goes over the codes numbered 0 up to one below Count.
    for (int i = 0; i < static_cast<int>(graphics::ErrorCode::Count); ++i) {
        // Every message gets all three arguments, whether or not its text uses them.
        const graphics::Message message{static_cast<graphics::ErrorCode>(i), arguments};
        text::setLanguage(Language::Japanese);
        const std::string japanese = graphics::textOf(message);
        text::setLanguage(Language::English);
        const std::string english = graphics::textOf(message);
        // Each failure in this iteration then shows the Japanese text of the code it belongs to.
        SCOPED_TRACE(japanese);
        // The one text that is the same in both languages is exempt from the two checks that
        // follow.
        const bool name = japanese == "FIFO"; // a name, the same in both
        EXPECT_TRUE(name || texttest::firstJapaneseLine(japanese).has_value());
        // Identical texts in both languages would mean the English was never filled in.
        EXPECT_TRUE(name || japanese != english);
        EXPECT_EQ(texttest::firstJapaneseLine(english), std::nullopt) << english;
        // Each marker must be in both texts or in neither: Japanese with "<2>" and English without
        // it means the English text drops an argument.
        for (const std::string& argument : arguments)
            EXPECT_EQ(japanese.find(argument) == std::string::npos, english.find(argument) == std::string::npos)
                << argument << " in " << english;
    }
    // Puts back the language that the process had before this test.
    text::setLanguage(before);
}

} // namespace
