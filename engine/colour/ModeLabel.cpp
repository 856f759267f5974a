// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/colour/ModeLabel.h"

#include "engine/text/Translate.h"

namespace colour {

std::string ModeLabel(Operation operation)
{
    // Translates the table's Japanese label in the colour::Operation context its entries are
    // marked with.
    return std::string(text::translate("colour::Operation", operationInfo(operation).modeLabel));
}

} // namespace colour
