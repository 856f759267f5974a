#pragma once
// Zeroed memory for pixel data. Large blocks come from their own mapping on
// 2 MiB boundaries with transparent huge pages requested: touching a fresh
// 72 MB picture then takes a few dozen page faults instead of ~18,000, which
// on a virtual machine is the difference between ~15 ms and ~900 ms.

#include <cstddef>

namespace graphics {

// Throws std::bad_alloc when no memory is left.
void* allocatePixelMemory(std::size_t bytes);

// bytes: the same count that was allocated.
void freePixelMemory(void* p, std::size_t bytes) noexcept;

// Asks for huge pages on the whole 2 MiB pages inside a block that was
// reserved but not yet touched (e.g. a std::vector after reserve()).
void adviseHugePages(void* p, std::size_t bytes) noexcept;

} // namespace graphics
