#include "engine/colour/ProcessRow.h"

#include "engine/colour/Operation.h"
#include "engine/colour/ProcessRowKernels.h"

namespace colour {

namespace {

void runKernel(RowKernel RowKernels::*which, std::uint8_t* row, std::int32_t width, ProcessMode mode,
               std::uint32_t color1, std::uint32_t color2)
{
    const OperationInfo* operation = findOperation(mode);
    if (operation == nullptr || width <= 0)
        return; // no operation, or no pixels: the row stays as it is
    (operation->kernels.*which)(row, static_cast<std::size_t>(width), color1, color2);
}

} // namespace

void ProcessRowWithin(std::uint8_t* row, std::int32_t width, ProcessMode mode, std::uint32_t color1,
                      std::uint32_t color2, int tolerance)
{
    if (tolerance > 0 && mode == modeOf(Operation::Exchange))
        kernels::exchangeRowWithin(row, width, color1, color2, tolerance);
    else
        ProcessRow(row, width, mode, color1, color2);
}

void ProcessRow(std::uint8_t* row, std::int32_t width, ProcessMode mode, std::uint32_t color1, std::uint32_t color2)
{
    runKernel(hasSsse3() ? &RowKernels::ssse3 : &RowKernels::scalar, row, width, mode, color1, color2);
}

namespace kernels {

void processRowScalar(std::uint8_t* row, std::int32_t width, ProcessMode mode, std::uint32_t color1,
                      std::uint32_t color2)
{
    runKernel(&RowKernels::scalar, row, width, mode, color1, color2);
}

void processRowSsse3(std::uint8_t* row, std::int32_t width, ProcessMode mode, std::uint32_t color1,
                     std::uint32_t color2)
{
    runKernel(&RowKernels::ssse3, row, width, mode, color1, color2);
}

} // namespace kernels

} // namespace colour
