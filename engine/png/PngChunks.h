// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The chunk stream of a PNG file: where each chunk lies, checked (lengths,
// CRCs, order), so that a file can be written back chunk for chunk with only
// the chunks that must change replaced.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace png {

inline constexpr std::array<std::uint8_t, 8> kSignature{137, 80, 78, 71, 13, 10, 26, 10};

bool hasPngSignature(std::span<const std::uint8_t> bytes);

struct Chunk {
    std::array<char, 4> type{};
    std::size_t offset = 0;       // of the chunk's length field in the file
    std::uint32_t dataLength = 0; // the chunk is 12 + dataLength bytes long

    std::string_view typeName() const { return {type.data(), type.size()}; }
    bool is(std::string_view name) const { return typeName() == name; }
    // Lower-case first letter: ancillary; lower-case last letter: safe to copy
    // into a file whose image data was changed.
    bool ancillary() const { return (type[0] & 0x20) != 0; }
    bool safeToCopy() const { return (type[3] & 0x20) != 0; }
    std::span<const std::uint8_t> whole(std::span<const std::uint8_t> file) const
    {
        return file.subspan(offset, 12 + std::size_t(dataLength));
    }
    std::span<const std::uint8_t> data(std::span<const std::uint8_t> file) const
    {
        return file.subspan(offset + 8, dataLength);
    }
};

struct ChunkList {
    std::vector<Chunk> chunks; // IHDR first, IEND last
    std::size_t end = 0;       // just past IEND; anything after it is kept as it is
};

// Splits a whole file into its chunks. Throws graphics::EInvalidGraphic with a
// message saying what is wrong: no signature, a chunk running past the end, a
// CRC mismatch, IHDR not first, no IEND, image data chunks not together.
ChunkList parseChunks(std::span<const std::uint8_t> file);

// A complete chunk: length, type, data, CRC.
std::vector<std::uint8_t> makeChunk(std::string_view type, std::span<const std::uint8_t> data);

// Chunks whose meaning we know, so that they are kept though their name says
// "unsafe to copy" (the standard's own ancillary chunks).
bool isKnownChunk(std::string_view type);

} // namespace png
