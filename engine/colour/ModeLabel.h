// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "engine/colour/Operation.h"

#include <string>

namespace colour {

// The operation's label in the run log (UTF-8, in the language of the process).
std::string ModeLabel(Operation operation);

} // namespace colour
