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

class BitReader {
  public:
    explicit BitReader(std::span<const std::uint8_t> data) : data_(data) {}
    bool next(unsigned bits, unsigned& code)
    {
        if (held_ < bits) {
            // Four bytes at a time where there are four; a code is at most 12 bits.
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

  private:
    std::span<const std::uint8_t> data_;
    std::size_t at_ = 0;
    std::uint64_t window_ = 0;
    unsigned held_ = 0;
};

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

bool decodeLzw(std::span<const std::uint8_t> data, std::span<std::uint8_t> out)
{
    if (data.size() >= 2 && data[0] == 0 && (data[1] & 1) != 0)
        return false;
    // Every entry's string lies in the output already: where the string of
    // the code before it was written, one byte longer.
    std::array<std::uint32_t, kDecodeTableSize + 1> where{};
    std::array<std::uint16_t, kDecodeTableSize + 1> length{};
    BitReader reader(data);
    unsigned bits = kMinBits;
    unsigned free = 0; // 0: no entry may be added (before the first clear, or the table full)
    unsigned previous = 0;
    std::size_t at = 0;
    const std::size_t size = out.size();
    // Copies `count` bytes from `from` to the end of the output (they may
    // overlap). Most strings are short: 16 bytes are copied at once where
    // there is room, and the position moves on by the string's length.
    const auto copy = [&](std::size_t from, std::size_t count) {
        if (count <= 16 && from + 16 <= at && at + 16 <= size) {
            std::memcpy(out.data() + at, out.data() + from, 16);
            at += count;
            return;
        }
        count = std::min(count, size - at);
        if (from + count <= at)
            std::memcpy(out.data() + at, out.data() + from, count);
        else
            for (std::size_t i = 0; i < count; ++i)
                out[at + i] = out[from + i];
        at += count;
    };
    const auto addEntry = [&](std::size_t start, unsigned entryLength) {
        where[free] = std::uint32_t(start);
        length[free] = static_cast<std::uint16_t>(entryLength);
        ++free;
        if (free > (1u << bits) - 2) {
            bits = bits < kMaxBits ? bits + 1 : kMaxBits;
            if (free >= kDecodeTableSize)
                free = 0;
        }
    };
    if (size > 0xFFFFFFFFu)
        return false;
    while (at < size) {
        unsigned code = 0;
        if (!reader.next(bits, code) || code == kEndOfInformation)
            return false;
        if (code == kClear) {
            bits = kMinBits;
            do {
                if (!reader.next(bits, code))
                    return false;
            } while (code == kClear);
            if (code > kClear)
                return false;
            where[code] = std::uint32_t(at);
            length[code] = 1;
            out[at++] = static_cast<std::uint8_t>(code);
            free = kFirstFree;
            previous = code;
            continue;
        }
        if (free == 0)
            return false;
        const std::size_t start = at;
        if (code < 256) {
            addEntry(where[previous], length[previous] + 1u);
            where[code] = std::uint32_t(start);
            length[code] = 1;
            out[at++] = static_cast<std::uint8_t>(code);
        } else {
            if (code > free)
                return false;
            // The new entry is the previous string and this one's first byte,
            // which lie together in the output once this one is written.
            const unsigned previousLength = length[previous];
            const std::size_t previousStart = where[previous];
            addEntry(previousStart, previousLength + 1u);
            copy(where[code], length[code]);
            // The string now lies here too; later uses may copy from either place.
            where[code] = std::uint32_t(start);
        }
        previous = code;
    }
    return true;
}

LzwEncoder::LzwEncoder() : child_(std::size_t(1u << kMaxBits) * 256, 0)
{
    used_.reserve(kEncodeFull);
}

std::vector<std::uint8_t> LzwEncoder::encode(std::span<const std::uint8_t> in)
{
    BitWriter writer(buffer_, capacity_, in.size());
    std::uint16_t* child = child_.data();
    std::vector<std::uint32_t>& used = used_;
    unsigned bits = kMinBits;
    unsigned maxCode = (1u << kMinBits) - 1;
    unsigned free = kFirstFree;
    std::int64_t incount = 0;
    std::int64_t outcount = 0;
    std::int64_t checkpoint = kCheckGap;
    std::int64_t ratio = 0;
    const auto put = [&](unsigned code) {
        writer.put(code, bits);
        outcount += bits;
    };
    const auto forget = [&] {
        for (std::uint32_t slot : used)
            child[slot] = 0;
        used.clear();
    };
    const auto restart = [&] {
        forget();
        ratio = 0;
        incount = 0;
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
    incount = 1;
    for (std::size_t i = 1; i < in.size(); ++i) {
        const unsigned c = in[i];
        ++incount;
        const std::uint32_t slot = entry * 256u + c;
        if (child[slot] != 0) {
            entry = child[slot];
            continue;
        }
        put(entry);
        entry = c;
        child[slot] = static_cast<std::uint16_t>(free++);
        used.push_back(slot);
        if (free == kEncodeFull) {
            restart();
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
                restart();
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
