// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/colour/ProcessRow.h"

#include "engine/colour/RowRule.h"

namespace colour {

void ProcessRow(std::uint8_t* row, std::int32_t width, const Rule& rule)
{
    // This check keeps a negative width from wrapping to a huge pixel count in the size_t cast.
    if (width > 0)
        RowRule(rule).apply(row, static_cast<std::size_t>(width));
}

} // namespace colour
