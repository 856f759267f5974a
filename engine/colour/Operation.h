#pragma once
// The four colour operations and every name each one is known by, in one table
// that the labels, the command-line tool and the windows read.

#include "engine/colour/ProcessMode.h"

#include <array>
#include <string_view>

namespace colour {

// The values are the ProcessMode values (and so TonsaXP's glyph indices).
enum class Operation : ProcessMode {
    Exchange = kModeExchange,
    Invert = kModeInvert,
    Gray = kModeGray,
    InvertGray = kModeInvertGray,
};

struct OperationInfo {
    Operation operation;
    std::string_view commandWord; // the command-line tool's subcommand
    std::string_view modeLabel;   // the mode's label in the status bar and the run log (UTF-8)
    std::string_view summary;     // one line of the command-line tool's help
};

inline constexpr std::array<OperationInfo, 4> kOperations{{
    {Operation::Exchange, "exchange", "色交換モード", "Exchange colour 1 and colour 2"},
    {Operation::Invert, "invert", "色反転モード", "Invert every channel"},
    {Operation::Gray, "gray", "グレースケール化", "Grayscale (plain average of the channels)"},
    {Operation::InvertGray, "invgray", "反転グレースケール化", "Inverted grayscale"},
}};

constexpr ProcessMode modeOf(Operation operation)
{
    return static_cast<ProcessMode>(operation);
}

// The table row of a mode; null for values that name no operation.
constexpr const OperationInfo* findOperation(ProcessMode mode)
{
    for (const OperationInfo& info : kOperations)
        if (modeOf(info.operation) == mode)
            return &info;
    return nullptr;
}

constexpr const OperationInfo& infoOf(Operation operation)
{
    return *findOperation(modeOf(operation));
}

} // namespace colour
