#include "engine/tiff/ByteMap.h"

#include <vector>

namespace tiffile {

namespace {

// libtiff's LZW (tif_lzw.c): codes of 9 to 12 bits, most significant bit
// first; the width grows one code early (when the next free entry reaches
// 2^bits - 1); each strip starts with a clear code; its table tolerates 1023
// entries beyond 4096 for old writers.
constexpr unsigned kClear = 256;
constexpr unsigned kEndOfInformation = 257;
constexpr unsigned kFirstFree = 258;
constexpr unsigned kMinBits = 9;
constexpr unsigned kMaxBits = 12;
constexpr unsigned kTableSize = (1u << kMaxBits) - 1 + 1024;

// Codes packed most significant bit first. A code of at most 12 bits spans
// at most three bytes.
class CodeReader {
  public:
    explicit CodeReader(std::span<std::uint8_t> data) : data_(data) {}

    // False when fewer than `bits` bits are left.
    bool next(unsigned bits, unsigned& code, std::uint64_t& at)
    {
        if (bit_ + bits > std::uint64_t(data_.size()) * 8)
            return false;
        at = bit_;
        code = read(at, bits);
        bit_ += bits;
        return true;
    }

    unsigned read(std::uint64_t at, unsigned bits) const
    {
        return (window(at) >> shift(at, bits)) & ((1u << bits) - 1);
    }

    void write(std::uint64_t at, unsigned bits, unsigned code)
    {
        const std::uint32_t mask = ((1u << bits) - 1) << shift(at, bits);
        const std::uint32_t value = (window(at) & ~mask) | ((std::uint32_t(code) << shift(at, bits)) & mask);
        const std::size_t first = std::size_t(at / 8);
        for (std::size_t i = 0; i < 3 && first + i < data_.size(); ++i)
            data_[first + i] = static_cast<std::uint8_t>(value >> (16 - 8 * i));
    }

  private:
    std::uint32_t window(std::uint64_t at) const
    {
        const std::size_t first = std::size_t(at / 8);
        std::uint32_t w = std::uint32_t(data_[first]) << 16;
        if (first + 1 < data_.size())
            w |= std::uint32_t(data_[first + 1]) << 8;
        if (first + 2 < data_.size())
            w |= data_[first + 2];
        return w;
    }
    static unsigned shift(std::uint64_t at, unsigned bits) { return 24 - unsigned(at % 8) - bits; }

    std::span<std::uint8_t> data_;
    std::uint64_t bit_ = 0;
};

// Walks the codes as libtiff's decoder does until it has the bytes it wants;
// calls literal(at) for each literal code (a 9- to 12-bit field at bit `at`).
// False for a stream libtiff would refuse or find too short.
template <class OnLiteral> bool walkLzw(std::span<std::uint8_t> data, std::uint64_t decodedBytes, OnLiteral literal)
{
    // libtiff's old, bit-reversed coding starts 0x00 0x?1.
    if (data.size() >= 2 && data[0] == 0 && (data[1] & 1) != 0)
        return false;
    CodeReader reader(data);
    std::vector<std::uint16_t> length(kTableSize + 1, 1);
    unsigned bits = kMinBits;
    unsigned free = 0; // 0: no entry may be added (before the first clear, or the table full)
    unsigned previous = 0;
    std::uint64_t produced = 0;
    const auto addEntry = [&](unsigned firstLength) {
        length[free] = static_cast<std::uint16_t>(firstLength + 1);
        ++free;
        if (free > (1u << bits) - 2) {
            bits = bits < kMaxBits ? bits + 1 : kMaxBits;
            if (free >= kTableSize)
                free = 0;
        }
    };
    while (produced < decodedBytes) {
        unsigned code = 0;
        std::uint64_t at = 0;
        if (!reader.next(bits, code, at) || code == kEndOfInformation)
            return false;
        if (code == kClear) {
            bits = kMinBits;
            do {
                if (!reader.next(bits, code, at))
                    return false;
            } while (code == kClear);
            if (code > kClear) // the end, or a code that names nothing yet
                return false;
            literal(at, bits);
            free = kFirstFree;
            previous = code;
            produced += 1;
            continue;
        }
        if (free == 0)
            return false;
        if (code < 256) {
            literal(at, bits);
            addEntry(length[previous]);
            produced += 1;
        } else {
            if (code > free)
                return false;
            const unsigned previousLength = length[previous];
            addEntry(previousLength);
            produced += length[code];
        }
        previous = code;
    }
    return true;
}

} // namespace

bool mapLzwBytes(std::span<std::uint8_t> data, const ByteTable& table, std::uint64_t decodedBytes)
{
    // One walk checks that libtiff would read the data as we follow it, so
    // that data we cannot follow is left untouched; a second replaces each
    // literal where it lies (the codes' places do not depend on their values).
    if (!walkLzw(data, decodedBytes, [](std::uint64_t, unsigned) {}))
        return false;
    CodeReader codes(data);
    walkLzw(data, decodedBytes,
            [&](std::uint64_t at, unsigned bits) { codes.write(at, bits, table[codes.read(at, bits)]); });
    return true;
}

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

bool mapPlainBytes(std::span<std::uint8_t> data, const ByteTable& table, std::uint64_t decodedBytes)
{
    if (data.size() < decodedBytes)
        return false;
    for (std::uint8_t& byte : data)
        byte = table[byte];
    return true;
}

} // namespace tiffile
