// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Numbers in a TIFF file, in the byte order its header names.

#include <cstdint>

namespace tiffile {

// Reads and writes the numbers of a TIFF file in one fixed byte order; the default of false is
// little-endian.
class ByteOrder {
  public:
    explicit ByteOrder(bool bigEndian = false) : big_(bigEndian) {}
    bool bigEndian() const { return big_; }

    std::uint16_t u16(const std::uint8_t* p) const
    {
        // In big-endian order the first byte is the high one: bytes 0x12 0x34 read as 0x1234, and
        // as 0x3412 in little-endian order.
        return static_cast<std::uint16_t>(big_ ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0]);
    }
    std::uint32_t u32(const std::uint8_t* p) const
    {
        // Built from two 16-bit halves; the half at the lower address is the high half only in
        // big-endian order.
        return big_ ? (std::uint32_t(u16(p)) << 16) | u16(p + 2) : (std::uint32_t(u16(p + 2)) << 16) | u16(p);
    }
    std::uint64_t u64(const std::uint8_t* p) const
    {
        return big_ ? (std::uint64_t(u32(p)) << 32) | u32(p + 4) : (std::uint64_t(u32(p + 4)) << 32) | u32(p);
    }

    // Stores the low `bytes` (1, 2, 4 or 8) bytes of v.
    void put(std::uint8_t* p, std::uint64_t v, int bytes) const
    {
        for (int i = 0; i < bytes; ++i) {
            // Example for bytes = 4: big-endian i = 0 takes shift 24, so the most significant
            // stored byte comes first; little-endian i = 0 takes shift 0.
            const int shift = 8 * (big_ ? bytes - 1 - i : i);
            p[i] = static_cast<std::uint8_t>(v >> shift);
        }
    }
    std::uint64_t get(const std::uint8_t* p, int bytes) const
    {
        // Any count other than 1, 2 or 4 reads eight bytes.
        switch (bytes) {
        case 1:
            return *p;
        case 2:
            return u16(p);
        case 4:
            return u32(p);
        default:
            return u64(p);
        }
    }

  private:
    bool big_;
};

} // namespace tiffile
