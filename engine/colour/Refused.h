// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "engine/graphics/Errors.h"

#include <utility>

namespace colour {

// An operation this picture cannot take as asked (the message says why); the
// picture is left as it was.
class ERefused : public graphics::GraphicsError {
  public:
    explicit ERefused(graphics::Message reason) : graphics::GraphicsError(std::move(reason)) {}
};

} // namespace colour
