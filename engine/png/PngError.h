// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A PNG file refused, with the reason.

#include "engine/graphics/Errors.h"

#include <string>
#include <vector>

namespace png {

[[noreturn]] inline void refuse(graphics::ErrorCode reason, std::vector<std::string> arguments = {})
{
    throw graphics::EInvalidGraphic(graphics::ErrorCode::InvalidPng, graphics::Message{reason, std::move(arguments)});
}

} // namespace png
