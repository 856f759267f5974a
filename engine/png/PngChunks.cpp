// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/png/PngChunks.h"

#include "engine/png/PngError.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace png {

namespace {

// Reads four bytes most significant first, the order PNG uses for chunk lengths and CRCs.
std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

void putBigEndian32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

// Only ASCII letters may name a chunk, because the case bit (0x20) of each letter carries the
// chunk's properties.
bool isLetter(std::uint8_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Callers pass the type and data but not the length field, since a chunk's CRC covers only those.
std::uint32_t crcOf(const std::uint8_t* typeAndData, std::size_t length)
{
    // libdeflate's CRC-32 uses the processor's carry-less multiply: several
    // times zlib's speed over a large file's chunks.
    return libdeflate_crc32(0, typeAndData, length);
}

} // namespace

bool hasPngSignature(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

ChunkList parseChunks(std::span<const std::uint8_t> file)
{
    if (!hasPngSignature(file))
        refuse(graphics::ErrorCode::PngNoSignature);
    ChunkList list;
    std::size_t at = kSignature.size();
    bool seenData = false;
    bool dataEnded = false;
    for (;;) {
        // A chunk needs at least 12 bytes for length, type and CRC. `at` never passes the file's
        // end, so the subtraction cannot wrap.
        if (file.size() - at < 12)
            refuse(graphics::ErrorCode::PngNoEnd);
        Chunk chunk;
        chunk.offset = at;
        chunk.dataLength = bigEndian32(&file[at]);
        std::memcpy(chunk.type.data(), &file[at + 4], 4);
        // PNG caps chunk lengths at 2^31-1, so larger values are refused before they are used in
        // offsets.
        if (chunk.dataLength > 0x7FFFFFFFu)
            refuse(graphics::ErrorCode::PngChunkTooLong);
        if (!std::all_of(&file[at + 4], &file[at + 8], isLetter))
            refuse(graphics::ErrorCode::PngChunkName);
        // The check is written as a subtraction from the remaining size so it cannot overflow. It
        // makes sure the data and CRC both fit.
        if (file.size() - at - 12 < chunk.dataLength)
            refuse(graphics::ErrorCode::PngChunkPastEnd, {std::string(chunk.typeName())});
        // The stored CRC follows the data directly.
        const std::uint32_t stored = bigEndian32(&file[at + 8 + chunk.dataLength]);
        if (crcOf(&file[at + 4], 4 + std::size_t(chunk.dataLength)) != stored)
            refuse(graphics::ErrorCode::PngChunkDamaged, {std::string(chunk.typeName())});
        // This is true exactly when IHDR is first. An empty list needs IHDR, and any later IHDR
        // fails the check too, so a second IHDR is refused.
        if (list.chunks.empty() != chunk.is("IHDR"))
            refuse(graphics::ErrorCode::PngHeaderNotFirst);
        // IDAT chunks must be consecutive. For IDAT, tEXt, IDAT, the tEXt sets dataEnded and the
        // second IDAT is refused.
        if (chunk.is("IDAT")) {
            if (dataEnded)
                refuse(graphics::ErrorCode::PngDataApart);
            seenData = true;
        } else if (seenData) {
            dataEnded = true;
        }
        list.chunks.push_back(chunk);
        at += 12 + std::size_t(chunk.dataLength);
        if (chunk.is("IEND"))
            break;
    }
    if (!seenData)
        refuse(graphics::ErrorCode::PngNoData);
    // Bytes after IEND are never parsed. `end` marks where they start.
    list.end = at;
    return list;
}

std::vector<std::uint8_t> makeChunk(std::string_view type, std::span<const std::uint8_t> data)
{
    // The type must hold at least four characters, and the data length must fit the 32-bit length
    // field.
    std::vector<std::uint8_t> chunk(12 + data.size());
    putBigEndian32(chunk.data(), static_cast<std::uint32_t>(data.size()));
    std::memcpy(chunk.data() + 4, type.data(), 4);
    if (!data.empty())
        std::memcpy(chunk.data() + 8, data.data(), data.size());
    putBigEndian32(chunk.data() + 8 + data.size(), crcOf(chunk.data() + 4, 4 + data.size()));
    return chunk;
}

bool isKnownChunk(std::string_view type)
{
    // These are the standard's chunk names, matched by exact four-letter comparison.
    static constexpr std::string_view known[] = {"IHDR", "PLTE", "IDAT", "IEND", "cHRM", "gAMA", "iCCP", "sBIT",
                                                 "sRGB", "cICP", "mDCV", "cLLI", "bKGD", "hIST", "tRNS", "eXIf",
                                                 "pHYs", "sPLT", "tIME", "iTXt", "tEXt", "zTXt", "oFFs", "pCAL",
                                                 "sCAL", "gIFg", "gIFx", "gIFt", "sTER", "fRAc", "dSIG"};
    return std::find(std::begin(known), std::end(known), type) != std::end(known);
}

} // namespace png
