#pragma once
// The colour operation as the windows and the batch run carry it: the number of
// a `colour::Operation` (Operation.h), or any other number for none.

#include <cstdint>

namespace colour {

using ProcessMode = std::int32_t;

} // namespace colour
