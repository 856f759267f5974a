#include "engine/batch/BatchLog.h"

#include "engine/colour/ModeLabel.h"
#include "engine/colour/PixelFormatLabel.h"

namespace batch {

namespace {

std::string join(std::initializer_list<std::string_view> parts)
{
    std::string s;
    for (std::string_view p : parts)
        s += p;
    return s;
}

} // namespace

LogLine folderLine(std::string_view folder)
{
    return {LineStyle::Plain, join({"フォルダ:", "\t", folder})};
}

LogLine doneLine(colour::ProcessMode mode, std::string_view name)
{
    std::string label; // stays empty for a mode without a label
    colour::ModeLabel(mode, label);
    return {LineStyle::Plain, join({label, "処理しました:", "\t", name})};
}

LogLine formatChangeLine(std::string_view name, std::uint8_t before, std::uint8_t after)
{
    return {LineStyle::Notice, join({"フォーマット変更しました:", "\t", name, "\t", colour::PixelFormatLabel(before), " → ",
                                     colour::PixelFormatLabel(after)})};
}

LogLine failureLine(std::string_view name)
{
    return {LineStyle::Error, join({"処理できませんでした:", "\t", name, "\t", "未サポートフォーマット"})};
}

std::string confirmationText(std::string_view name)
{
    // Line feed first, then carriage return: the order the question has always used.
    return join({"現在の設定で画像処理し、上書きします.", "\n\r", name});
}

} // namespace batch
