// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// TIFF's LZW, written here for speed: libtiff's encoder took 0.93 s of a
// 1.25 s invert of a 72 MB picture, as it does in every program that writes
// LZW through libtiff. The encoder makes exactly the bytes libtiff's makes
// (greedy matching, a clear code when the table fills or the compression
// ratio drops, codes widening one code early), so a file written by libtiff
// and changed twice back comes back byte for byte; it finds strings in a
// 256-way table rather than libtiff's hash. The decoder follows libtiff's
// reading of a strip and copies each string from where it was last written.

#include "engine/tiff/ByteMap.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tiffile {

// Decodes one strip or tile into out (filled completely; later data is not
// read, as libtiff reads it). False for data libtiff would refuse or find too
// short, and for libtiff's old bit-reversed coding: the caller then lets
// libtiff decode it.
bool decodeLzw(std::span<const std::uint8_t> data, std::span<std::uint8_t> out);

// Changes one strip or tile in place so that it decodes to table[b] for every
// byte b it decoded to (the first `decodedBytes`, all that libtiff reads).
// LZW builds its table from the bytes it has seen, and only literal codes
// (0..255) name byte values; every other code names a string built from
// earlier ones. Mapping the literal codes therefore makes the data decode to
// the mapped bytes with every code at the same place and of the same width.
// table is one-to-one (ByteMap.h). False, the data untouched, where decodeLzw
// would be false.
bool mapLzwBytes(std::span<std::uint8_t> data, const ByteTable& table, std::uint64_t decodedBytes);

// Encodes strips or tiles as libtiff does. One object per thread; its 2 MB
// table is kept from one block to the next. (A 32 KB hash table instead was
// slower here: a lookup that takes one step beats one that stays in cache.)
class LzwEncoder {
  public:
    LzwEncoder();
    std::vector<std::uint8_t> encode(std::span<const std::uint8_t> in);

  private:
    std::vector<std::uint16_t> child_; // [entry * 256 + byte]: that string one byte longer
    std::vector<std::uint32_t> used_;  // the places of child_ set since the table was last empty
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t capacity_ = 0;
};

} // namespace tiffile
