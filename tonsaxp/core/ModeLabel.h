#pragma once

#include "tonsaxp/core/ProcessMode.h"

#include <string>

namespace tonsaxp {

// Sets text to the label of modes 19..22; any other mode leaves text as it was.
void ModeLabel(ProcessMode mode, std::string& text);

} // namespace tonsaxp
