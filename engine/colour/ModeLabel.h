#pragma once

#include "engine/colour/ProcessMode.h"

#include <string>

namespace colour {

// Sets text to the label of modes 19..22; any other mode leaves text as it was.
void ModeLabel(ProcessMode mode, std::string& text);

} // namespace colour
