// SPDX-License-Identifier: GPL-2.0-or-later
// ProcessRow throughput per mode, in bytes of row per second, on one thread:
// a single 6000-pixel row (in cache), and a whole 6000 x 4000 picture (from
// memory). The scalar kernel is measured beside it for comparison.
#include "engine/colour/Operation.h"
#include "engine/colour/ProcessRow.h"
#include "engine/colour/RowRule.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Kernel = void (*)(std::uint8_t* row, std::int32_t width, const colour::Rule& rule);

constexpr std::int32_t kWidth = 6000;

std::vector<std::uint8_t> randomBytes(std::size_t n)
{
    std::mt19937 random(1);
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    // Some white and black pixels, so that an exchange has work to do.
    for (std::size_t i = 0; i + 3 <= n; i += 3 * 97) {
        bytes[i] = bytes[i + 1] = bytes[i + 2] = 0xFF;
        if (i + 3 * 50 + 3 <= n)
            bytes[i + 150] = bytes[i + 151] = bytes[i + 152] = 0x00;
    }
    return bytes;
}

void runRows(benchmark::State& state, Kernel kernel, std::int32_t rows)
{
    const colour::Operation operation = colour::operationOf(static_cast<colour::ProcessMode>(state.range(0))).value();
    const colour::Rule rule = colour::windowRule(operation, 0xFFFFFF, 0x000000);
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(kWidth);
    std::vector<std::uint8_t> pixels = randomBytes(rowBytes * static_cast<std::size_t>(rows));
    for (auto _ : state) {
        for (std::int32_t y = 0; y < rows; ++y)
            kernel(pixels.data() + rowBytes * static_cast<std::size_t>(y), kWidth, rule);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(rowBytes) * rows);
    state.SetLabel(std::string(colour::operationInfo(operation).commandWord));
}

void ProcessRowOneRow(benchmark::State& state)
{
    runRows(state, &colour::ProcessRow, 1);
}
void ProcessRowWholePicture(benchmark::State& state)
{
    runRows(state, &colour::ProcessRow, 4000);
}
// The operation's scalar kernel from the table, as a processor without SSSE3 runs it.
void scalarRow(std::uint8_t* row, std::int32_t width, const colour::Rule& rule)
{
    colour::operationInfo(rule.operation)
        .rowKernels.scalar(row, static_cast<std::size_t>(width), colour::RowRule(rule).colours());
}
void ScalarKernelOneRow(benchmark::State& state)
{
    runRows(state, &scalarRow, 1);
}

// Every operation of the table, by its mode number.
constexpr int kFirstMode = colour::modeOf(colour::kOperations.front().operation);
constexpr int kLastMode = colour::modeOf(colour::kOperations.back().operation);

BENCHMARK(ProcessRowOneRow)->DenseRange(kFirstMode, kLastMode);
BENCHMARK(ProcessRowWholePicture)->DenseRange(kFirstMode, kLastMode)->Unit(benchmark::kMillisecond);
BENCHMARK(ScalarKernelOneRow)->DenseRange(kFirstMode, kLastMode);

} // namespace

BENCHMARK_MAIN();
