// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The four colour operations and everything each one is known by, in one table
// that the rules' dispatch, the labels, the command-line tool and the windows
// read.

#include "engine/colour/Exchange.h"
#include "engine/colour/Grayscale.h"
#include "engine/colour/Invert.h"
#include "engine/colour/ProcessMode.h"
#include "engine/colour/RowKernel.h"
#include "engine/text/Translate.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace colour {

// The values are the modes' numbers, which TonsaXP also uses as the
// operations' glyph indices.
enum class Operation : ProcessMode {
    Exchange = 19,
    Invert = 20,
    Gray = 21,
    InvertGray = 22,
};

struct OperationInfo {
    Operation operation;
    std::string_view commandWord; // the command-line tool's subcommand
    std::string_view modeLabel;   // the mode's label in the run log (UTF-8, Japanese; ModeLabel translates)
    std::string_view summary;     // one line of the command-line tool's help
    RowKernels rowKernels;        // the rule over rows of 8-bit channels
};

// In the order of the values, with no gaps (operationInfo indexes it).
inline constexpr std::array<OperationInfo, 4> kOperations{{
    {Operation::Exchange,
     "exchange",
     QT_TRANSLATE_NOOP("colour::Operation", "色交換モード"),
     "Exchange colour 1 and colour 2",
     {&exchange::rowScalar, &exchange::rowSsse3, &exchange::rowScalar4}},
    {Operation::Invert,
     "invert",
     QT_TRANSLATE_NOOP("colour::Operation", "色反転モード"),
     "Invert every channel",
     {&invert::rowScalar, &invert::rowSsse3, &invert::rowScalar4}},
    {Operation::Gray,
     "gray",
     QT_TRANSLATE_NOOP("colour::Operation", "グレースケール化"),
     "Grayscale (plain average of the channels)",
     {&grayscale::rowScalar, &grayscale::rowSsse3, &grayscale::rowScalar4}},
    {Operation::InvertGray,
     "invgray",
     QT_TRANSLATE_NOOP("colour::Operation", "反転グレースケール化"),
     "Inverted grayscale",
     {&grayscale::invertedRowScalar, &grayscale::invertedRowSsse3, &grayscale::invertedRowScalar4}},
}};

constexpr ProcessMode modeOf(Operation operation)
{
    return static_cast<ProcessMode>(operation);
}

constexpr bool tableIsInValueOrder()
{
    for (std::size_t i = 0; i < kOperations.size(); ++i)
        if (modeOf(kOperations[i].operation) != modeOf(kOperations[0].operation) + static_cast<ProcessMode>(i))
            return false;
    return true;
}
static_assert(tableIsInValueOrder());

// The operation a mode number names; none for any other number.
constexpr std::optional<Operation> operationOf(ProcessMode mode)
{
    const ProcessMode first = modeOf(kOperations.front().operation);
    if (mode < first || mode - first >= static_cast<ProcessMode>(kOperations.size()))
        return std::nullopt;
    return static_cast<Operation>(mode);
}

constexpr const OperationInfo& operationInfo(Operation operation)
{
    return kOperations[static_cast<std::size_t>(modeOf(operation) - modeOf(kOperations.front().operation))];
}

} // namespace colour
