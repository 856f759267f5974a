// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The one failure of this layer: bytes that are no metafile it can play.

#include "engine/graphics/Errors.h"

#include <string>

namespace metafile {

[[noreturn]] inline void throwInvalidMetafile()
{
    throw graphics::EInvalidGraphic(graphics::ErrorCode::InvalidMetafile, std::nullopt);
}

} // namespace metafile
