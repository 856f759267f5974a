#include "engine/colour/ModeLabel.h"

#include "engine/colour/Operation.h"

namespace colour {

void ModeLabel(ProcessMode mode, std::string& text)
{
    if (const OperationInfo* info = findOperation(mode))
        text = info->modeLabel;
    // any other mode: the caller's text stays as it was
}

} // namespace colour
