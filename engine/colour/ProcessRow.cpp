#include "engine/colour/ProcessRow.h"

#include "engine/colour/ProcessRowKernels.h"

namespace colour {

void ProcessRowWithin(std::uint8_t* row, std::int32_t width, ProcessMode mode, std::uint32_t color1,
                      std::uint32_t color2, int tolerance)
{
    if (tolerance > 0 && mode == kModeExchange)
        kernels::exchangeRowWithin(row, width, color1, color2, tolerance);
    else
        ProcessRow(row, width, mode, color1, color2);
}

void ProcessRow(std::uint8_t* row, std::int32_t width, ProcessMode mode, std::uint32_t color1, std::uint32_t color2)
{
    if (kernels::hasSsse3())
        kernels::processRowSsse3(row, width, mode, color1, color2);
    else
        kernels::processRowScalar(row, width, mode, color1, color2);
}

} // namespace colour
