#pragma once
// The colour operation of TonsaXP. The values are also the indices of the
// operations' glyphs in the main window's image list.

#include <cstdint>

namespace colour {

using ProcessMode = std::int32_t;

inline constexpr ProcessMode kModeExchange = 19;
inline constexpr ProcessMode kModeInvert = 20;
inline constexpr ProcessMode kModeGray = 21;
inline constexpr ProcessMode kModeInvertGray = 22;

} // namespace colour
