// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Applying a change of every byte value (a one-to-one table, such as 255 - v
// for inverting) to compressed image data without decoding it, so that the
// data keeps its length exactly. PackBits stores bytes as they are behind its
// count bytes, and uncompressed data is the bytes themselves. (LZW: Lzw.h.)

#include <array>
#include <cstdint>
#include <span>

namespace tiffile {

using ByteTable = std::array<std::uint8_t, 256>;

// The data of one strip or tile, changed in place so that it decodes (as
// libtiff decodes it) to table[b] for every byte b it decoded to, for at least
// the first `decodedBytes` bytes, which is all libtiff reads of it.
// Returns false, the data untouched, when the data is not in a form followed
// here (damaged, too short): the caller then decodes and encodes it.
bool mapPackBitsBytes(std::span<std::uint8_t> data, const ByteTable& table, std::uint64_t decodedBytes);
bool mapPlainBytes(std::span<std::uint8_t> data, const ByteTable& table, std::uint64_t decodedBytes);

} // namespace tiffile
