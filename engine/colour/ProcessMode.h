// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// An operation's number as TonsaXP keeps it (the glyph index of its run
// command); `colour::operationOf` turns it into an Operation (Operation.h).

#include <cstdint>

namespace colour {

using ProcessMode = std::int32_t;

} // namespace colour
