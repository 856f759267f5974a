// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A TIFF file refused, with the reason (graphics::ErrorCode::Tiff...).

#include "engine/graphics/Errors.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tiffile {

[[noreturn]] inline void refuse(graphics::ErrorCode reason, std::vector<std::string> arguments = {})
{
    throw graphics::EInvalidGraphic(graphics::ErrorCode::InvalidTiff, graphics::Message{reason, std::move(arguments)});
}

// A reason whose argument is a number (a tag, a value).
[[noreturn]] inline void refuse(graphics::ErrorCode reason, std::uint64_t number)
{
    refuse(reason, std::vector<std::string>{std::to_string(number)});
}

} // namespace tiffile
