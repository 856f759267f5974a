#pragma once
// Applying a change of every byte value (a one-to-one table, such as 255 - v
// for inverting) to compressed image data without decoding it.
//
// LZW builds its table from the bytes it has seen, and only literal codes
// (0..255) name byte values; every other code names a string built from
// earlier ones. Mapping the literal codes therefore makes the stream decode to
// the mapped bytes, with every code at the same place and of the same width:
// the data keeps its length exactly. PackBits stores bytes as they are behind
// its count bytes, and uncompressed data is the bytes themselves.

#include <array>
#include <cstdint>
#include <span>

namespace tiffile {

using ByteTable = std::array<std::uint8_t, 256>;

// The data of one strip or tile, changed in place so that it decodes (as
// libtiff decodes it) to table[b] for every byte b it decoded to, for at least
// the first `decodedBytes` bytes, which is all libtiff reads of it.
// Returns false, the data untouched, when the data is not in a form followed
// here (damaged, libtiff's old bit-reversed LZW, too short): the caller then
// decodes and encodes it.
bool mapLzwBytes(std::span<std::uint8_t> data, const ByteTable& table, std::uint64_t decodedBytes);
bool mapPackBitsBytes(std::span<std::uint8_t> data, const ByteTable& table, std::uint64_t decodedBytes);
bool mapPlainBytes(std::span<std::uint8_t> data, const ByteTable& table, std::uint64_t decodedBytes);

} // namespace tiffile
