#include "engine/colour/PixelFormatLabel.h"

#include <array>
#include <string_view>

namespace colour {

std::string PixelFormatLabel(std::uint8_t format)
{
    static constexpr std::array<std::string_view, 9> labels = {
        "デバイス依存フォーマット",
        "1bit : モノクロ ビットマップ",
        "4bit : 16色 ビットマップ",
        "8bit : 256色 ビットマップ",
        "15bit : TrueColor(RGB Comp)ビットマップ",
        "16bit : TrueColor(BitField)ビットマップ",
        "24bit : TrueColorビットマップ",
        "32bit : TrueColor(RGB Comp)ビットマップ",
        "Custom : カスタムフォーマットビットマップ",
    };
    if (format < labels.size())
        return std::string(labels[format]);
    // Spelled so on purpose: users and scripts match this exact text.
    return "Unknwon : 未サポートフォーマット";
}

} // namespace colour
