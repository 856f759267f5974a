// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/tiff/ByteMap.h"

namespace tiffile {

// PackBits: a signed header n from 0 to 127 is followed by n + 1 literal bytes. A header from -1
// to -127 is followed by one byte repeated 1 - n times, so -3 gives 4 copies, and -128 is skipped.
// Only data bytes are mapped, never headers. The dry first pass means a malformed run returns
// false with data unchanged. Bytes after the run that reaches decodedBytes stay unmapped.
bool mapPackBitsBytes(std::span<std::uint8_t> data, const ByteTable& table, std::uint64_t decodedBytes)
{
    // First check that the runs give the bytes libtiff reads, then map.
    const auto walk = [&](bool apply) {
        std::uint64_t produced = 0;
        std::size_t at = 0;
        while (produced < decodedBytes) {
            if (at >= data.size())
                return false;
            const int n = static_cast<std::int8_t>(data[at++]);
            if (n == -128)
                continue;
            if (n < 0) {
                if (at >= data.size())
                    return false;
                if (apply)
                    data[at] = table[data[at]];
                ++at;
                produced += std::uint64_t(1 - n);
            } else {
                const std::size_t count = std::size_t(n) + 1;
                if (data.size() - at < count)
                    return false;
                if (apply)
                    for (std::size_t i = 0; i < count; ++i)
                        data[at + i] = table[data[at + i]];
                at += count;
                produced += count;
            }
        }
        return true;
    };
    return walk(false) && walk(true);
}

// A buffer shorter than decodedBytes is refused before any change. Otherwise every byte is mapped,
// including any beyond decodedBytes.
bool mapPlainBytes(std::span<std::uint8_t> data, const ByteTable& table, std::uint64_t decodedBytes)
{
    if (data.size() < decodedBytes)
        return false;
    for (std::uint8_t& byte : data)
        byte = table[byte];
    return true;
}

} // namespace tiffile
