// SPDX-License-Identifier: GPL-2.0-or-later
// processBitmap per source layout on a 2000 x 1500 picture, against the
// working copy it must agree with: what the other paths save.
#include "engine/colour/ProcessBitmap.h"
#include "tests/colour/WorkingCopy.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using graphics::Bitmap;
using graphics::PixelFormat;

Bitmap picture(PixelFormat format)
{
    Bitmap b(2000, 1500, format);
    std::mt19937 random(3);
    for (std::size_t i = 0; i < b.dataSize(); ++i)
        b.data()[i] = static_cast<std::uint8_t>(random());
    return b;
}

template <bool Generic> void ProcessBitmapInvert(benchmark::State& state)
{
    const auto format = static_cast<PixelFormat>(state.range(0));
    Bitmap b = picture(format);
    for (auto _ : state) {
        if constexpr (Generic)
            colour::testing::throughWorkingCopy(b, colour::Rule{colour::Operation::Invert});
        else
            colour::processBitmap(b, colour::Rule{colour::Operation::Invert});
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * b.width() * b.height());
    state.SetLabel(std::to_string(b.bitsPerPixel()) + "-bit");
}

void FastestPath(benchmark::State& state)
{
    ProcessBitmapInvert<false>(state);
}
void WorkingCopyPath(benchmark::State& state)
{
    ProcessBitmapInvert<true>(state);
}

// Ordinals: 1-bit, 8-bit, 16-bit 5-6-5, 24-bit, 32-bit.
BENCHMARK(FastestPath)->Arg(1)->Arg(3)->Arg(5)->Arg(6)->Arg(7)->Unit(benchmark::kMillisecond);
BENCHMARK(WorkingCopyPath)->Arg(1)->Arg(3)->Arg(5)->Arg(6)->Arg(7)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
