// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/tonsa/FailureText.h"

#include "engine/graphics/Errors.h"

#include <cstring>

namespace tonsa {

namespace {

std::string describe(const std::string& path, const std::exception& e)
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

} // namespace

std::string failureText(const std::string& path, const std::exception& e)
{
    std::string text = describe(path, e);
    // A list written with CR LF line ends gives names ending in CR, which
    // look right on screen and match no file.
    if (!path.empty() && path.back() == '\r')
        text += " (" + graphics::textOf({graphics::ErrorCode::NameEndsInCr, {}}) + ")";
    return text;
}

std::string warningText(const graphics::Message& message)
{
    return graphics::textOf({graphics::ErrorCode::Warning, {graphics::textOf(message)}});
}

} // namespace tonsa
