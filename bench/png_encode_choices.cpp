// SPDX-License-Identifier: GPL-2.0-or-later
// Decodes a PNG and compresses its pixels again with each filter rule and
// deflate method, printing wall time, CPU time (all threads) and size per
// choice, then what the default and --fast choose: the measurements behind
// engine/png/PngImageData.cpp.
//   png_encode_choices FILE.png

#include "engine/png/PngImage.h"
#include "engine/png/PngImageData.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// CPU time of the whole process, summed over all threads, so it can exceed wall time when
// compression runs in parallel.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// run returns the compressed size, and the last column divides it by input; 500,000 bytes against
// 1,000,000 prints 0.5000.
void measure(const char* name, std::uint64_t input, const std::function<std::size_t()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    const double cpu = cpuSeconds();
    const std::size_t size = run();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-28s %7.3f s wall %7.3f s CPU  %11zu bytes  %.4f of the input's\n", name, wall, cpuSeconds() - cpu,
                size, double(size) / double(input));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.png\n", argv[0]);
        return 2;
    }
    // Only CPU time is taken for loading, before any of the timed choices.
    const double cpu = cpuSeconds();
    const png::PngImage image = png::loadPngFile(argv[1]);
    std::printf("read and decode: %.3f s CPU\n", cpuSeconds() - cpu);
    // The input is the sum of the file's IDAT payloads, its own compressed pixel data, so a ratio
    // below 1 means that choice beats the file as it stands.
    std::uint64_t input = 0;
    for (const png::Chunk& chunk : image.chunks.chunks)
        if (chunk.is("IDAT"))
            input += chunk.dataLength;

    using png::DeflateMethod;
    using png::FilterRule;
    // Each row pairs a filter rule with a deflate method, and each row is timed separately.
    const struct {
        const char* name;
        FilterRule filters;
        DeflateMethod method;
    } rows[] = {
        {"adaptive, run-length", FilterRule::Adaptive, DeflateMethod::RunLength},
        {"adaptive, literals", FilterRule::Adaptive, DeflateMethod::Literals},
        {"adaptive, matching", FilterRule::Adaptive, DeflateMethod::Matching},
        {"adaptive, igzip 1", FilterRule::Adaptive, DeflateMethod::Fast},
        {"paeth, run-length", FilterRule::Paeth, DeflateMethod::RunLength},
        {"paeth, igzip 1", FilterRule::Paeth, DeflateMethod::Fast},
        {"none, matching", FilterRule::None, DeflateMethod::Matching},
    };
    for (const auto& row : rows)
        measure(row.name, input, [&] { return png::compressImageDataWith(image, row.filters, row.method).size(); });
    // The default uses empty options; --fast sets only the fast flag.
    measure("default", input, [&] { return png::compressImageData(image, {}).size(); });
    measure("--fast", input, [&] { return png::compressImageData(image, {.fast = true}).size(); });
    return 0;
}
