// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/colour/PixelFormatLabel.h"

#include "engine/text/Translate.h"

#include <array>
#include <string_view>

namespace colour {

// The format ordinal is the index into a fixed table of nine translatable labels, so the order of
// the entries decides which label each ordinal gets.
std::string PixelFormatLabel(std::uint8_t format)
{
    // QT_TRANSLATE_NOOP only marks each string for extraction under this context; translation
    // happens on return, through text::translate with the same context.
    static constexpr std::array<std::string_view, 9> labels = {
        QT_TRANSLATE_NOOP("colour::PixelFormatLabel", "デバイス依存フォーマット"),
        QT_TRANSLATE_NOOP("colour::PixelFormatLabel", "1bit : モノクロ ビットマップ"),
        QT_TRANSLATE_NOOP("colour::PixelFormatLabel", "4bit : 16色 ビットマップ"),
        QT_TRANSLATE_NOOP("colour::PixelFormatLabel", "8bit : 256色 ビットマップ"),
        QT_TRANSLATE_NOOP("colour::PixelFormatLabel", "15bit : TrueColor(RGB Comp)ビットマップ"),
        QT_TRANSLATE_NOOP("colour::PixelFormatLabel", "16bit : TrueColor(BitField)ビットマップ"),
        QT_TRANSLATE_NOOP("colour::PixelFormatLabel", "24bit : TrueColorビットマップ"),
        QT_TRANSLATE_NOOP("colour::PixelFormatLabel", "32bit : TrueColor(RGB Comp)ビットマップ"),
        QT_TRANSLATE_NOOP("colour::PixelFormatLabel", "Custom : カスタムフォーマットビットマップ"),
    };
    // Ordinals 0 to 8 pick their own label; 9 to 255 fall through to the unknown label below.
    if (format < labels.size())
        return std::string(text::translate("colour::PixelFormatLabel", labels[format]));
    // Spelled so on purpose: users and scripts match this exact text.
    return std::string(text::translate("colour::PixelFormatLabel", "Unknwon : 未サポートフォーマット"));
}

} // namespace colour
