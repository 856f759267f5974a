// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The texts of a batch run: log lines, the confirmation question and its answers.
// Shared by TonsaXP's batch run and the tonsa command-line tool. UTF-8, in the
// language of the process (engine/text/Translate.h).

#include "engine/colour/Operation.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace batch {

enum class LineStyle { Plain, Notice, Error };

struct LogLine {
    LineStyle style;
    std::string text;
};

std::string headingText();                                         // "Tonsa for XP 連続処理の結果"
LogLine folderLine(std::string_view folder);                       // "フォルダ:" TAB folder
LogLine doneLine(colour::Operation operation, std::string_view name); // ModeLabel "処理しました:" TAB name
LogLine formatChangeLine(std::string_view name, std::uint8_t before, std::uint8_t after);
LogLine failureLine(std::string_view name); // "処理できませんでした:" TAB name TAB "未サポートフォーマット"
// A file the operation left as it was, not written (tonsa's log only): "変更なし:" TAB name.
LogLine unchangedLine(std::string_view name);

// What a file that is no picture the run can read is called: "未サポートフォーマット".
std::string_view unsupportedFormatText();

// The confirmation question for one file: the fixed sentence, LF, CR, the name part.
std::string confirmationText(std::string_view name);

enum class BatchAnswer { None, Yes, No, Abort, YesToAll, Closed };

} // namespace batch
