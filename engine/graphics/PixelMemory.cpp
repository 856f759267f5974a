// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/graphics/PixelMemory.h"

#include "engine/graphics/Bitmap.h"

#include "engine/graphics/Errors.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

// Under AddressSanitizer every block goes through malloc, so that reads and
// writes past a bitmap's end are still caught.
#if defined(__SANITIZE_ADDRESS__)
#define TONSA_PIXELS_VIA_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TONSA_PIXELS_VIA_MALLOC 1
#endif
#endif

namespace graphics {

namespace {

// Relaxed atomic: the budget is a lone setting, read on its own, with no other memory ordered by
// it.
std::atomic<std::size_t> budget{kDefaultPixelMemoryBudget};

#ifndef TONSA_PIXELS_VIA_MALLOC
// 2 MiB, the huge page size that large blocks are aligned and rounded to.
constexpr std::size_t kHugePage = std::size_t(2) << 20;

constexpr bool useMapping(std::size_t bytes)
{
    return bytes >= kHugePage;
}

// Rounds up to whole huge pages, e.g. 3 MiB gives 4 MiB; the mask works because kHugePage is a
// power of two.
std::size_t mappedLength(std::size_t bytes)
{
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}
#endif

} // namespace

void* allocatePixelMemory(std::size_t bytes)
{
#ifndef TONSA_PIXELS_VIA_MALLOC
    // Blocks of 2 MiB or more get a mapping of their own; smaller ones come from calloc.
    if (useMapping(bytes)) {
        const std::size_t length = mappedLength(bytes);
        // Map one huge page more, then trim both ends to a 2 MiB boundary.
        void* raw = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED)
            throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(raw);
        // Example: if raw lies 0.5 MiB past a boundary, aligned is 1.5 MiB further on, that head
        // is unmapped, and the spare tail after aligned + length is 2 − 1.5 = 0.5 MiB, so exactly
        // length bytes stay mapped.
        const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
        if (aligned > start)
            ::munmap(raw, aligned - start);
        // When raw is already aligned, the whole spare huge page sits at the end and is unmapped
        // there.
        const std::size_t tail = kHugePage - (aligned - start);
        if (tail > 0)
            ::munmap(reinterpret_cast<void*>(aligned + length), tail);
        void* p = reinterpret_cast<void*>(aligned);
        ::madvise(p, length, MADV_HUGEPAGE); // a hint: without it the memory is merely slower
        return p;
    }
#endif
    // calloc gives zeroed memory, as fresh anonymous mappings are; a request of 0 asks for 1 byte,
    // so that null means only failure.
    void* p = std::calloc(bytes == 0 ? 1 : bytes, 1);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void adviseHugePages(void* p, std::size_t bytes) noexcept
{
#ifndef TONSA_PIXELS_VIA_MALLOC
    if (!useMapping(bytes))
        return;
    // Only whole huge pages inside the block are advised: the start rounds up, the end rounds
    // down, and a block spanning no whole page gets nothing.
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t first = (start + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
    const std::uintptr_t end = (start + bytes) & ~std::uintptr_t(kHugePage - 1);
    if (end > first)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

void freePixelMemory(void* p, std::size_t bytes) noexcept
{
    if (p == nullptr)
        return;
#ifndef TONSA_PIXELS_VIA_MALLOC
    // The length is recomputed from bytes, which is why the caller must pass the allocated count;
    // it matches exactly the range allocate kept after trimming.
    if (useMapping(bytes)) {
        ::munmap(p, mappedLength(bytes));
        return;
    }
#endif
    (void)bytes;
    std::free(p);
}

std::size_t pixelMemoryBudget() noexcept
{
    return budget.load(std::memory_order_relaxed);
}

void setPixelMemoryBudget(std::size_t bytes) noexcept
{
    budget.store(bytes, std::memory_order_relaxed);
}

void checkPixelMemoryBudget(unsigned long long bytes)
{
    // The bound is the lower of the settable budget and kMaxPixelBytes, so raising the budget
    // never lifts the fixed cap.
    const std::size_t most = std::min(pixelMemoryBudget(), kMaxPixelBytes);
    if (bytes > most)
        throw EPixelBudget(bytes, most);
}

} // namespace graphics
