// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/batch/BatchLog.h"

#include "engine/colour/ModeLabel.h"
#include "engine/colour/PixelFormatLabel.h"
#include "engine/text/Translate.h"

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

std::string headingText()
{
    return std::string(text::translate("batch::BatchLog", "Tonsa for XP 連続処理の結果"));
}

LogLine folderLine(std::string_view folder)
{
    return {LineStyle::Plain, join({text::translate("batch::BatchLog", "フォルダ:"), "\t", folder})};
}

LogLine doneLine(colour::Operation operation, std::string_view name)
{
    // The label is kept in a string of its own because withArguments takes its replacements as a
    // list, and %1 in the translated sentence marks where the label goes.
    const std::string label = colour::ModeLabel(operation);
    // The label goes first in Japanese; English puts it where its grammar wants.
    return {LineStyle::Plain,
            join({text::withArguments(text::translate("batch::BatchLog", "%1処理しました:"), {label}), "\t", name})};
}

LogLine formatChangeLine(std::string_view name, std::uint8_t before, std::uint8_t after)
{
    // Notice style marks a change of pixel format: the name, a tab, then both formats through
    // PixelFormatLabel with an arrow between them, for example "name\tbefore → after".
    return {LineStyle::Notice, join({text::translate("batch::BatchLog", "フォーマット変更しました:"), "\t", name, "\t",
                                     colour::PixelFormatLabel(before), " → ", colour::PixelFormatLabel(after)})};
}

std::string_view unsupportedFormatText()
{
    return text::translate("batch::BatchLog", "未サポートフォーマット");
}

LogLine failureLine(std::string_view name)
{
    // Error style; every failure line ends with the unsupported-format text after a second tab,
    // whatever the name.
    return {LineStyle::Error, join({text::translate("batch::BatchLog", "処理できませんでした:"), "\t", name, "\t",
                                    unsupportedFormatText()})};
}

LogLine unchangedLine(std::string_view name)
{
    // Plain like a done line, only with its own label; the name again follows a tab.
    return {LineStyle::Plain, join({text::translate("batch::BatchLog", "変更なし:"), "\t", name})};
}

std::string confirmationText(std::string_view name)
{
    // Line feed first, then carriage return: the order the question has always used.
    return join({text::translate("batch::BatchLog", "現在の設定で画像処理し、上書きします."), "\n\r", name});
}

} // namespace batch
