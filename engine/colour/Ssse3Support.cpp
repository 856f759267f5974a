// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/colour/RowKernel.h"

namespace colour {

bool hasSsse3()
{
    // The processor is asked once, at the first call; later calls only read the stored answer.
    static const bool supported = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return supported;
}

} // namespace colour
