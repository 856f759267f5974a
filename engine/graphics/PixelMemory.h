// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Zeroed memory for pixel data. Large blocks come from their own mapping on
// 2 MiB boundaries with transparent huge pages requested: touching a fresh
// 72 MB picture then takes a few dozen page faults instead of ~18,000, which
// on a virtual machine is the difference between ~15 ms and ~900 ms.

#include <cstddef>

namespace graphics {

// The most pixel memory one picture may take, checked before anything is
// allocated for it (a decoded file, a new or resized bitmap): a hostile header
// cannot make a program take gigabytes. Default 1 GiB; the command line tool
// lets its user set it. Shared by all threads.
inline constexpr std::size_t kDefaultPixelMemoryBudget = std::size_t(1) << 30;
std::size_t pixelMemoryBudget() noexcept;
void setPixelMemoryBudget(std::size_t bytes) noexcept;

// Throws EPixelBudget when bytes is above the budget, or above the 2 GiB that
// one picture may take at most whatever the budget (Bitmap.h); the message
// names the size and the lower of the two.
void checkPixelMemoryBudget(unsigned long long bytes);

// Throws std::bad_alloc when no memory is left.
void* allocatePixelMemory(std::size_t bytes);

// bytes: the same count that was allocated.
void freePixelMemory(void* p, std::size_t bytes) noexcept;

// Asks for huge pages on the whole 2 MiB pages inside a block that was
// reserved but not yet touched (e.g. a std::vector after reserve()).
void adviseHugePages(void* p, std::size_t bytes) noexcept;

} // namespace graphics
