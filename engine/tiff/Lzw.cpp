// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/tiff/Lzw.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace tiffile {

namespace {

constexpr unsigned kClear = 256;
constexpr unsigned kEndOfInformation = 257;
constexpr unsigned kFirstFree = 258;
constexpr unsigned kMinBits = 9;
constexpr unsigned kMaxBits = 12;
// libtiff's decoding table tolerates 1023 entries beyond 4096 for old writers.
constexpr unsigned kDecodeTableSize = (1u << kMaxBits) - 1 + 1024;
// libtiff's encoder starts again when the next free code would be 4094.
constexpr unsigned kEncodeFull = (1u << kMaxBits) - 2;
constexpr std::int64_t kCheckGap = 10000;

// Codes packed most significant bit first, read four bytes at a time where
// there are four (a code is at most 12 bits).
class BitReader {
  public:
    explicit BitReader(std::span<const std::uint8_t> data) : data_(data) {}
    bool next(unsigned bits, unsigned& code)
    {
        if (held_ < bits) {
            if (data_.size() - at_ >= 4) {
                window_ = (window_ << 32) | (std::uint64_t(data_[at_]) << 24) | (std::uint64_t(data_[at_ + 1]) << 16) |
                          (std::uint64_t(data_[at_ + 2]) << 8) | data_[at_ + 3];
                at_ += 4;
                held_ += 32;
            } else {
                while (held_ < bits) {
                    if (at_ == data_.size())
                        return false;
                    window_ = (window_ << 8) | data_[at_++];
                    held_ += 8;
                }
            }
        }
        held_ -= bits;
        code = unsigned(window_ >> held_) & ((1u << bits) - 1);
        return true;
    }
    // Where the code just read began, in bits from the start.
    std::uint64_t lastAt(unsigned bits) const { return std::uint64_t(at_) * 8 - held_ - bits; }

  private:
    std::span<const std::uint8_t> data_;
    std::size_t at_ = 0;
    std::uint64_t window_ = 0;
    unsigned held_ = 0;
};

// Reads the codes of a strip as libtiff's decoder does (tif_lzw.c): each
// strip starts with a clear code; the width grows one code early (when the
// next free entry passes 2^bits - 2); the table tolerates 1023 entries beyond
// 4096 for old writers. Tells the visitor of each code until `wanted` bytes
// are decoded:
//   literal(code, at, bits)         a literal (the first after a clear too)
//   string(code, previous, start)   a string code; the entry just added is the
//                                   previous code's string and this one's first byte
// and of each entry added: entry(previous). False for data libtiff would
// refuse or find too short, and for libtiff's old bit-reversed coding.
template <class Visitor> bool followLzw(std::span<const std::uint8_t> data, std::uint64_t wanted, Visitor& visitor)
{
    if (data.size() >= 2 && data[0] == 0 && (data[1] & 1) != 0)
        return false;
    std::array<std::uint16_t, kDecodeTableSize + 1> length{};
    BitReader reader(data);
    unsigned bits = kMinBits;
    unsigned free = 0; // 0: no entry may be added (before the first clear, or the table full)
    unsigned previous = 0;
    std::uint64_t decoded = 0;
    const auto addEntry = [&] {
        length[free] = static_cast<std::uint16_t>(length[previous] + 1);
        visitor.entry(free, previous);
        ++free;
        if (free > (1u << bits) - 2) {
            bits = bits < kMaxBits ? bits + 1 : kMaxBits;
            if (free >= kDecodeTableSize)
                free = 0;
        }
    };
    while (decoded < wanted) {
        unsigned code = 0;
        if (!reader.next(bits, code) || code == kEndOfInformation)
            return false;
        unsigned width = bits; // adding an entry may widen the codes after this one
        if (code == kClear) {
            bits = kMinBits;
            do {
                if (!reader.next(bits, code))
                    return false;
            } while (code == kClear);
            if (code > kClear) // the end, or a code that names nothing yet
                return false;
            width = bits;
            free = kFirstFree;
        } else if (free == 0 || code > free) {
            return false;
        } else {
            addEntry();
        }
        if (code < 256) {
            length[code] = 1;
            visitor.literal(code, reader.lastAt(width), width);
            decoded += 1;
        } else {
            visitor.string(code, length[code]);
            decoded += length[code];
        }
        previous = code;
    }
    return true;
}

// Writes the decoded bytes: every entry's string lies in the output already,
// where the string of the code before it was written, one byte longer.
class Decoding {
  public:
    explicit Decoding(std::span<std::uint8_t> out) : out_(out) {}

    void entry(unsigned added, unsigned previous) { where_[added] = where_[previous]; }
    void literal(unsigned code, std::uint64_t, unsigned)
    {
        where_[code] = std::uint32_t(at_);
        out_[at_++] = static_cast<std::uint8_t>(code);
    }
    void string(unsigned code, unsigned length)
    {
        const std::size_t start = at_;
        copy(where_[code], length);
        // The string now lies here too; later uses may copy from either place.
        where_[code] = std::uint32_t(start);
    }

  private:
    // Copies `count` bytes from `from` to the end of the output (they may
    // overlap). Most strings are short: 16 bytes are copied at once where
    // there is room, and the position moves on by the string's length.
    void copy(std::size_t from, std::size_t count)
    {
        const std::size_t size = out_.size();
        if (count <= 16 && from + 16 <= at_ && at_ + 16 <= size) {
            std::memcpy(out_.data() + at_, out_.data() + from, 16);
            at_ += count;
            return;
        }
        count = std::min(count, size - at_);
        if (from + count <= at_)
            std::memcpy(out_.data() + at_, out_.data() + from, count);
        else
            for (std::size_t i = 0; i < count; ++i)
                out_[at_ + i] = out_[from + i];
        at_ += count;
    }

    std::span<std::uint8_t> out_;
    std::size_t at_ = 0;
    std::array<std::uint32_t, kDecodeTableSize + 1> where_{};
};

// Replaces every literal code where it lies by its mapped value.
class LiteralMapping {
  public:
    LiteralMapping(std::span<std::uint8_t> data, const ByteTable& table) : data_(data), table_(table) {}

    void entry(unsigned, unsigned) {}
    void string(unsigned, unsigned) {}
    void literal(unsigned code, std::uint64_t at, unsigned bits)
    {
        // A code of at most 12 bits spans at most three bytes.
        const std::size_t first = std::size_t(at / 8);
        const unsigned shift = 24 - unsigned(at % 8) - bits;
        std::uint32_t window = std::uint32_t(data_[first]) << 16;
        if (first + 1 < data_.size())
            window |= std::uint32_t(data_[first + 1]) << 8;
        if (first + 2 < data_.size())
            window |= data_[first + 2];
        const std::uint32_t mask = ((1u << bits) - 1) << shift;
        window = (window & ~mask) | (std::uint32_t(table_[code]) << shift);
        for (std::size_t i = 0; i < 3 && first + i < data_.size(); ++i)
            data_[first + i] = static_cast<std::uint8_t>(window >> (16 - 8 * i));
    }

  private:
    std::span<std::uint8_t> data_;
    const ByteTable& table_;
};

} // namespace

bool decodeLzw(std::span<const std::uint8_t> data, std::span<std::uint8_t> out)
{
    if (out.size() > 0xFFFFFFFFu)
        return false;
    Decoding decoding(out);
    return followLzw(data, out.size(), decoding);
}

bool mapLzwBytes(std::span<std::uint8_t> data, const ByteTable& table, std::uint64_t decodedBytes)
{
    // One walk replaces each literal where it lies. The codes' places do not
    // depend on the literals' values, so on data we cannot follow a walk with
    // the inverse table takes the same path up to the same point and puts
    // every literal back: the data is left as it was, without a first walk
    // that only checks or a copy.
    LiteralMapping mapping(data, table);
    if (followLzw(data, decodedBytes, mapping))
        return true;
    ByteTable inverse{};
    for (unsigned b = 0; b < 256; ++b)
        inverse[table[b]] = static_cast<std::uint8_t>(b);
    LiteralMapping undoing(data, inverse);
    followLzw(data, decodedBytes, undoing);
    return false;
}

namespace {

// Writes into a buffer that holds the worst case (every input byte a code of
// 12 bits, and the clear and end codes) without being cleared first; the
// bytes written are copied out at the end.
class BitWriter {
  public:
    BitWriter(std::unique_ptr<std::uint8_t[]>& buffer, std::size_t& capacity, std::size_t inputBytes)
    {
        const std::size_t needed = inputBytes * 2 + 64;
        if (capacity < needed) {
            buffer.reset(new std::uint8_t[needed]);
            capacity = needed;
        }
        begin_ = at_ = buffer.get();
    }
    void put(unsigned code, unsigned bits)
    {
        window_ = (window_ << bits) | code;
        held_ += bits;
        if (held_ >= 32) {
            held_ -= 32;
            const auto word = std::uint32_t(window_ >> held_);
            at_[0] = static_cast<std::uint8_t>(word >> 24);
            at_[1] = static_cast<std::uint8_t>(word >> 16);
            at_[2] = static_cast<std::uint8_t>(word >> 8);
            at_[3] = static_cast<std::uint8_t>(word);
            at_ += 4;
        }
    }
    void finish()
    {
        while (held_ >= 8) {
            held_ -= 8;
            *at_++ = static_cast<std::uint8_t>(window_ >> held_);
        }
        if (held_ > 0)
            *at_++ = static_cast<std::uint8_t>(window_ << (8 - held_));
    }
    std::vector<std::uint8_t> written() const { return {begin_, at_}; }

  private:
    std::uint8_t* begin_ = nullptr;
    std::uint8_t* at_ = nullptr;
    std::uint64_t window_ = 0;
    unsigned held_ = 0;
};

} // namespace

LzwEncoder::LzwEncoder() : child_(std::size_t(1u << kMaxBits) * 256, 0), used_(kEncodeFull) {}

std::vector<std::uint8_t> LzwEncoder::encode(std::span<const std::uint8_t> in)
{
    BitWriter writer(buffer_, capacity_, in.size());
    std::uint16_t* const child = child_.data();
    std::uint32_t* const used = used_.data();
    std::size_t usedCount = 0;
    unsigned bits = kMinBits;
    unsigned maxCode = (1u << kMinBits) - 1;
    unsigned free = kFirstFree;
    // libtiff's counts of bytes in and bits out since the table was last
    // emptied, for its ratio check: reading byte i, `incount` is i + 1 - inBase.
    std::int64_t inBase = 0;
    std::int64_t outcount = 0;
    std::int64_t checkpoint = kCheckGap;
    std::int64_t ratio = 0;
    const auto put = [&](unsigned code) {
        writer.put(code, bits);
        outcount += bits;
    };
    const auto forget = [&] {
        for (std::size_t u = 0; u < usedCount; ++u)
            child[used[u]] = 0;
        usedCount = 0;
    };
    const auto restart = [&](std::int64_t i) {
        forget();
        ratio = 0;
        inBase = i + 1;
        outcount = 0;
        free = kFirstFree;
        put(kClear);
        bits = kMinBits;
        maxCode = (1u << kMinBits) - 1;
    };
    if (in.empty()) {
        put(kEndOfInformation);
        writer.finish();
        return writer.written();
    }
    put(kClear);
    unsigned entry = in[0];
    const std::uint8_t* const data = in.data();
    const std::int64_t size = std::int64_t(in.size());
    for (std::int64_t i = 1; i < size; ++i) {
        const unsigned c = data[i];
        const std::uint32_t slot = entry * 256u + c;
        const unsigned next = child[slot];
        if (next != 0) {
            entry = next;
            continue;
        }
        put(entry);
        entry = c;
        child[slot] = static_cast<std::uint16_t>(free++);
        used[usedCount++] = slot;
        const std::int64_t incount = i + 1 - inBase;
        if (free == kEncodeFull) {
            restart(i);
        } else if (free > maxCode) {
            ++bits;
            maxCode = (1u << bits) - 1;
        } else if (incount >= checkpoint) {
            // As libtiff: start again when the ratio (24.8 fixed point) stops rising.
            checkpoint = incount + kCheckGap;
            std::int64_t now = 0;
            if (incount > 0x007fffff) {
                now = outcount >> 8;
                now = now == 0 ? 0x7fffffff : incount / now;
            } else {
                now = (incount << 8) / outcount;
            }
            if (now <= ratio)
                restart(i);
            else
                ratio = now;
        }
    }
    put(entry);
    ++free;
    if (free == kEncodeFull) {
        put(kClear);
        bits = kMinBits;
    } else if (free > maxCode) {
        ++bits;
    }
    put(kEndOfInformation);
    writer.finish();
    forget();
    return writer.written();
}

} // namespace tiffile
