#pragma once
// Why a GIF file is refused. Every refusal of this folder goes through here,
// so its texts are in one place.

#include <string>

namespace gif {

enum class Problem {
    NotGif,
    Truncated,
    UnknownBlock,
    NoColourTable,
    BadCodeSize,
    TooDense,
    IndexOutsideTable,
    DamagedData, // detail: giflib's message
};

// Throws graphics::EInvalidGraphic with the text for the problem ("GIF: ...").
[[noreturn]] void refuse(Problem problem, const std::string& detail = {});

} // namespace gif
