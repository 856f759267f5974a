// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A GIF file refused, with the reason (graphics::ErrorCode::Gif...).

#include "engine/graphics/Errors.h"

#include <string>
#include <vector>

namespace gif {

[[noreturn]] inline void refuse(graphics::ErrorCode reason, std::vector<std::string> arguments = {})
{
    throw graphics::EInvalidGraphic(graphics::ErrorCode::InvalidGif, graphics::Message{reason, std::move(arguments)});
}

} // namespace gif
