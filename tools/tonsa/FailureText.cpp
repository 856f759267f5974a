// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/tonsa/FailureText.h"

#include "engine/graphics/Errors.h"

#include <cstring>

namespace tonsa {

std::string failureText(const std::string& path, const std::exception& e)
{
    if (const auto* file = dynamic_cast<const graphics::FileError*>(&e)) {
        std::string text = file->what(); // names the path
        if (file->systemError() != 0)
            text += std::string(": ") + std::strerror(file->systemError());
        return text;
    }
    if (const auto* budget = dynamic_cast<const graphics::EPixelBudget*>(&e))
        return path + ": " + e.what() + ": the picture needs " + std::to_string(budget->needed()) +
               " bytes of pixel memory, more than the budget of " + std::to_string(budget->budget()) +
               " (--pixel-memory)";
    return path + ": " + e.what();
}

} // namespace tonsa
