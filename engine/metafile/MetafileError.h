#pragma once
// The one failure of this layer: bytes that are no metafile it can play.

#include "engine/graphics/Errors.h"

namespace metafile {

inline constexpr const char* kInvalidMetafileMessage = "メタファイルが不正です";

[[noreturn]] inline void throwInvalidMetafile()
{
    throw graphics::EInvalidGraphic(kInvalidMetafileMessage);
}

} // namespace metafile
