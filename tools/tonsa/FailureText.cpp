#include "tools/tonsa/FailureText.h"

#include "engine/graphics/Errors.h"

#include <cstring>

namespace tonsa {

std::string failureText(const std::string& path, const std::exception& e)
{
    const auto* error = dynamic_cast<const graphics::GraphicsError*>(&e);
    if (const auto* file = dynamic_cast<const graphics::FileError*>(&e)) {
        std::string text = file->what(); // names the path
        if (!file->cause().empty())
            text += ": " + file->cause();
        else if (file->systemError() != 0)
            text += std::string(": ") + std::strerror(file->systemError());
        return text;
    }
    std::string text = path + ": " + e.what();
    if (error != nullptr && !error->cause().empty()) {
        text += ": " + error->cause();
        if (error->causeCode() == graphics::ErrorCode::PixelBudget)
            text += " (--pixel-memory)";
    }
    return text;
}

} // namespace tonsa
