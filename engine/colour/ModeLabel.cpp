#include "engine/colour/ModeLabel.h"

#include "engine/colour/Operation.h"
#include "engine/text/Translate.h"

namespace colour {

void ModeLabel(ProcessMode mode, std::string& text)
{
    if (const OperationInfo* info = findOperation(mode))
        text = text::translate("colour::Operation", info->modeLabel);
    // any other mode: the caller's text stays as it was
}

} // namespace colour
