// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/png/LiteralDeflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <emmintrin.h>

namespace png {

namespace literal_deflate {

namespace {

constexpr unsigned kLiteralBits = 12;  // longest byte or length code: four fit in 48 bits
constexpr unsigned kCodeLengthBits = 7; // longest code of the code-length alphabet
constexpr std::size_t kSymbols = 286;  // bytes, end of block, lengths
constexpr unsigned kEndOfBlock = 256;
constexpr std::size_t kMaxMatch = 258;
constexpr std::size_t kMinMatch = 3;

struct LengthCode {
    std::uint16_t symbol;
    std::uint8_t extraBits;
    std::uint8_t extra;
};

// Match length (3..258) to its symbol and extra bits.
constexpr std::array<LengthCode, kMaxMatch + 1> makeLengthCodes()
{
    constexpr std::uint16_t base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                        31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    constexpr std::uint8_t extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    std::array<LengthCode, kMaxMatch + 1> codes{};
    for (std::size_t length = kMinMatch; length <= kMaxMatch; ++length) {
        std::size_t s = 28;
        while (base[s] > length)
            --s;
        codes[length] = {static_cast<std::uint16_t>(257 + s), extra[s], static_cast<std::uint8_t>(length - base[s])};
    }
    return codes;
}

constexpr std::array<LengthCode, kMaxMatch + 1> kLengthCodes = makeLengthCodes();

std::uint32_t reversed(std::uint32_t code, unsigned bits)
{
    std::uint32_t r = 0;
    for (unsigned i = 0; i < bits; ++i) {
        r = (r << 1) | (code & 1u);
        code >>= 1;
    }
    return r;
}

// Canonical codes, bits reversed as deflate sends them (first bit lowest).
void canonicalCodes(const std::uint8_t* lengths, std::size_t count, std::uint16_t* codes)
{
    std::array<unsigned, 16> perLength{};
    for (std::size_t i = 0; i < count; ++i)
        ++perLength[lengths[i]];
    perLength[0] = 0;
    std::array<unsigned, 16> next{};
    unsigned code = 0;
    for (unsigned bits = 1; bits < 16; ++bits) {
        code = (code + perLength[bits - 1]) << 1;
        next[bits] = code;
    }
    for (std::size_t i = 0; i < count; ++i)
        codes[i] = lengths[i] == 0 ? 0 : static_cast<std::uint16_t>(reversed(next[lengths[i]]++, lengths[i]));
}

// Bits in deflate's order (first bit in the lowest bit of each byte), into a
// buffer the caller made large enough, with 8 bytes to spare at its end.
class BitWriter {
  public:
    explicit BitWriter(std::uint8_t* out) : out_(out) {}

    // value holds no bits above `bits` (at most 32).
    void put(std::uint64_t value, unsigned bits)
    {
        buffer_ |= value << count_;
        count_ += bits;
        if (count_ >= 32) {
            std::memcpy(out_, &buffer_, 8);
            out_ += 4;
            buffer_ >>= 32;
            count_ -= 32;
        }
    }

    // Whole bytes out; fewer than 8 bits stay.
    void settle()
    {
        std::memcpy(out_, &buffer_, 8);
        out_ += count_ >> 3;
        buffer_ >>= count_ & ~7u;
        count_ &= 7u;
    }

    // Bytes coded with `table` (code | length << 16, lengths at most 12), four at a time.
    void putBytes(const std::uint8_t* p, const std::uint8_t* end, const std::uint32_t* table)
    {
        settle();
        std::uint64_t buffer = buffer_;
        unsigned count = count_;
        std::uint8_t* out = out_;
        for (; end - p >= 4; p += 4) {
            const std::uint32_t c0 = table[p[0]];
            const std::uint32_t c1 = table[p[1]];
            const std::uint32_t c2 = table[p[2]];
            const std::uint32_t c3 = table[p[3]];
            const unsigned n0 = c0 >> 16;
            const unsigned n01 = n0 + (c1 >> 16);
            const unsigned n012 = n01 + (c2 >> 16);
            const std::uint64_t bits = std::uint64_t(c0 & 0xFFFFu) | (std::uint64_t(c1 & 0xFFFFu) << n0) |
                                       (std::uint64_t(c2 & 0xFFFFu) << n01) | (std::uint64_t(c3 & 0xFFFFu) << n012);
            buffer |= bits << count;
            count += n012 + (c3 >> 16);
            std::memcpy(out, &buffer, 8);
            out += count >> 3;
            buffer >>= count & ~7u;
            count &= 7u;
        }
        buffer_ = buffer;
        count_ = count;
        out_ = out;
        for (; p < end; ++p)
            put(table[*p] & 0xFFFFu, table[*p] >> 16);
    }

    // Pads with zero bits to the next byte boundary.
    void alignToByte()
    {
        settle();
        if (count_ != 0) {
            *out_++ = static_cast<std::uint8_t>(buffer_);
            buffer_ = 0;
            count_ = 0;
        }
    }

    // Whole bytes after alignToByte.
    void putBytesRaw(const std::uint8_t* p, std::size_t n)
    {
        std::memcpy(out_, p, n);
        out_ += n;
    }

    std::uint8_t* end()
    {
        alignToByte();
        return out_;
    }

  private:
    std::uint8_t* out_;
    std::uint64_t buffer_ = 0;
    unsigned count_ = 0;
};

struct Run {
    std::size_t start; // first position that repeats the byte before it
    std::size_t length;
};

// Runs of at least kMinRun positions each equal to the byte before, in
// data[from, end); `from` is at least 1. 16 positions at a time: a run that
// long covers a whole window or ends in one and begins in the next.
void findRuns(const std::uint8_t* data, std::size_t from, std::size_t end, std::vector<Run>& runs)
{
    std::size_t runStart = from;
    std::size_t runLength = 0;
    const auto close = [&] {
        if (runLength >= kMinRun)
            runs.push_back({runStart, runLength});
    };
    std::size_t i = from;
    for (; i + 16 <= end; i += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i - 1));
        const auto same = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, before)));
        if (same == 0xFFFF) {
            runLength += 16;
            continue;
        }
        runLength += static_cast<std::size_t>(std::countr_one(same));
        close();
        const auto tail = static_cast<std::size_t>(std::countl_one(same));
        runStart = i + 16 - tail;
        runLength = tail;
    }
    for (; i < end; ++i) {
        if (data[i] == data[i - 1]) {
            ++runLength;
        } else {
            close();
            runStart = i + 1;
            runLength = 0;
        }
    }
    close();
}

// A run as matches of at most 258; a remainder below 3 stays bytes.
template <class Visit> void runMatches(std::size_t length, Visit visit)
{
    while (length >= kMinMatch) {
        std::size_t take = std::min(length, kMaxMatch);
        if (length - take != 0 && length - take < kMinMatch)
            take = length - kMinMatch;
        visit(take);
        length -= take;
    }
}

// Writes one block of data[from, end) (positions counted from data) with the
// given runs, as Huffman-coded bytes and matches, or stored where that is
// smaller.
class BlockWriter {
  public:
    BlockWriter(const std::uint8_t* data, BitWriter& bits) : data_(data), bits_(bits) {}

    void write(std::size_t from, std::size_t end, const std::vector<Run>& runs, bool final)
    {
        std::array<std::uint32_t, kSymbols> frequencies{};
        countBytes(from, end, frequencies);
        for (const Run& run : runs) {
            const std::uint8_t byte = data_[run.start];
            std::size_t coded = 0;
            runMatches(run.length, [&](std::size_t take) {
                ++frequencies[kLengthCodes[take].symbol];
                coded += take;
            });
            frequencies[byte] -= static_cast<std::uint32_t>(coded);
        }
        frequencies[kEndOfBlock] = 1;

        std::array<std::uint8_t, kSymbols> lengths{};
        codeLengths(frequencies.data(), kSymbols, kLiteralBits, lengths.data());
        std::size_t symbols = kSymbols;
        while (symbols > 257 && lengths[symbols - 1] == 0)
            --symbols;
        // One distance code is used (distance 1, code 0); two are sent so that the code is complete.
        const std::array<std::uint8_t, 2> distanceLengths{1, 1};

        std::uint64_t bodyBits = 0;
        for (std::size_t s = 0; s < symbols; ++s)
            bodyBits += std::uint64_t(frequencies[s]) * lengths[s];
        for (const Run& run : runs)
            runMatches(run.length, [&](std::size_t take) { bodyBits += kLengthCodes[take].extraBits + 1; });
        Header header(lengths.data(), symbols, distanceLengths.data(), distanceLengths.size());
        const std::uint64_t storedBits = 3 + 7 + 32 + 8 * std::uint64_t(end - from);
        if (header.bits() + bodyBits >= storedBits) {
            writeStored(from, end, final);
            return;
        }
        bits_.put(final ? 1 : 0, 1);
        bits_.put(2, 2); // dynamic Huffman codes
        header.write(bits_);
        std::array<std::uint16_t, kSymbols> codes{};
        canonicalCodes(lengths.data(), symbols, codes.data());
        std::array<std::uint32_t, 256> byteCodes{};
        for (std::size_t s = 0; s < 256; ++s)
            byteCodes[s] = codes[s] | (std::uint32_t(lengths[s]) << 16);
        std::size_t at = from;
        for (const Run& run : runs) {
            bits_.putBytes(data_ + at, data_ + run.start, byteCodes.data());
            std::size_t coded = 0;
            runMatches(run.length, [&](std::size_t take) {
                const LengthCode& code = kLengthCodes[take];
                bits_.put(codes[code.symbol], lengths[code.symbol]);
                bits_.put(code.extra, code.extraBits);
                bits_.put(0, 1); // distance code 0: distance 1
                coded += take;
            });
            at = run.start + coded; // a remainder below 3 goes out as bytes
        }
        bits_.putBytes(data_ + at, data_ + end, byteCodes.data());
        bits_.put(codes[kEndOfBlock], lengths[kEndOfBlock]);
    }

  private:
    // The code lengths of both alphabets, run-length coded with the
    // code-length alphabet, and that alphabet's own code.
    class Header {
      public:
        Header(const std::uint8_t* literalLengths, std::size_t literals, const std::uint8_t* distanceLengths,
               std::size_t distances)
            : literals_(literals), distances_(distances)
        {
            std::array<std::uint8_t, kSymbols + 32> all{};
            std::memcpy(all.data(), literalLengths, literals);
            std::memcpy(all.data() + literals, distanceLengths, distances);
            const std::size_t total = literals + distances;
            for (std::size_t i = 0; i < total;) {
                std::size_t run = 1;
                while (i + run < total && all[i + run] == all[i])
                    ++run;
                const std::uint8_t value = all[i];
                if (value == 0 && run >= 3) {
                    const std::size_t take = std::min<std::size_t>(run, 138);
                    add(take >= 11 ? 18 : 17, static_cast<std::uint8_t>(take >= 11 ? take - 11 : take - 3));
                    i += take;
                } else if (value != 0 && run >= 4) {
                    add(value, 0);
                    const std::size_t take = std::min<std::size_t>(run - 1, 6);
                    add(16, static_cast<std::uint8_t>(take - 3));
                    i += 1 + take;
                } else {
                    add(value, 0);
                    ++i;
                }
            }
            std::array<std::uint32_t, 19> frequencies{};
            for (std::size_t k = 0; k < count_; ++k)
                ++frequencies[symbols_[k]];
            codeLengths(frequencies.data(), 19, kCodeLengthBits, lengths_.data());
            canonicalCodes(lengths_.data(), 19, codes_.data());
            sent_ = 19;
            while (sent_ > 4 && lengths_[kOrder[sent_ - 1]] == 0)
                --sent_;
            bits_ = 5 + 5 + 4 + 3 * sent_;
            for (std::size_t k = 0; k < count_; ++k)
                bits_ += lengths_[symbols_[k]] + extraBits(symbols_[k]);
        }

        std::uint64_t bits() const { return bits_; }

        void write(BitWriter& out) const
        {
            out.put(literals_ - 257, 5);
            out.put(distances_ - 1, 5);
            out.put(sent_ - 4, 4);
            for (std::size_t k = 0; k < sent_; ++k)
                out.put(lengths_[kOrder[k]], 3);
            for (std::size_t k = 0; k < count_; ++k) {
                out.put(codes_[symbols_[k]], lengths_[symbols_[k]]);
                out.put(extras_[k], extraBits(symbols_[k]));
            }
        }

      private:
        static constexpr std::array<std::uint8_t, 19> kOrder{16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                             11, 4,  12, 3, 13, 2, 14, 1, 15};
        static unsigned extraBits(std::uint8_t symbol) { return symbol == 16 ? 2 : symbol == 17 ? 3 : symbol == 18 ? 7 : 0; }
        void add(std::uint8_t symbol, std::uint8_t extra)
        {
            symbols_[count_] = symbol;
            extras_[count_] = extra;
            ++count_;
        }

        std::size_t literals_;
        std::size_t distances_;
        std::array<std::uint8_t, kSymbols + 32> symbols_{};
        std::array<std::uint8_t, kSymbols + 32> extras_{};
        std::size_t count_ = 0;
        std::array<std::uint8_t, 19> lengths_{};
        std::array<std::uint16_t, 19> codes_{};
        std::size_t sent_ = 19;
        std::uint64_t bits_ = 0;
    };

    void countBytes(std::size_t from, std::size_t end, std::array<std::uint32_t, kSymbols>& frequencies) const
    {
        // Four tables, so that repeated bytes do not wait on one counter.
        std::array<std::array<std::uint32_t, 256>, 4> counts{};
        std::size_t i = from;
        for (; i + 4 <= end; i += 4) {
            ++counts[0][data_[i]];
            ++counts[1][data_[i + 1]];
            ++counts[2][data_[i + 2]];
            ++counts[3][data_[i + 3]];
        }
        for (; i < end; ++i)
            ++counts[0][data_[i]];
        for (std::size_t s = 0; s < 256; ++s)
            frequencies[s] = counts[0][s] + counts[1][s] + counts[2][s] + counts[3][s];
    }

    void writeStored(std::size_t from, std::size_t end, bool final)
    {
        bits_.put(final ? 1 : 0, 1);
        bits_.put(0, 2);
        bits_.alignToByte();
        const auto length = static_cast<std::uint16_t>(end - from);
        const std::uint8_t head[4] = {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                                      static_cast<std::uint8_t>(~length), static_cast<std::uint8_t>(~length >> 8)};
        bits_.putBytesRaw(head, 4);
        bits_.putBytesRaw(data_ + from, end - from);
    }

    const std::uint8_t* data_;
    BitWriter& bits_;
};

} // namespace

void codeLengths(const std::uint32_t* frequencies, std::size_t count, unsigned maxBits, std::uint8_t* lengths)
{
    // Leaves sorted by weight; a second queue holds the merged nodes, which
    // come out in order of weight, so the tree is built in linear time.
    struct Node {
        std::uint64_t weight;
        std::uint32_t parent;
    };
    std::array<std::uint16_t, 288> leaves{};
    std::size_t used = 0;
    for (std::size_t s = 0; s < count; ++s) {
        lengths[s] = 0;
        if (frequencies[s] != 0)
            leaves[used++] = static_cast<std::uint16_t>(s);
    }
    for (std::size_t s = 0; used < 2 && s < count; ++s)
        if (frequencies[s] == 0)
            leaves[used++] = static_cast<std::uint16_t>(s);
    const auto weightOf = [&](std::uint16_t s) { return std::max<std::uint64_t>(frequencies[s], 1); };
    std::sort(leaves.begin(), leaves.begin() + static_cast<std::ptrdiff_t>(used),
              [&](std::uint16_t a, std::uint16_t b) { return weightOf(a) < weightOf(b) || (weightOf(a) == weightOf(b) && a < b); });

    std::array<Node, 2 * 288> nodes{};
    for (std::size_t i = 0; i < used; ++i)
        nodes[i] = {weightOf(leaves[i]), 0};
    std::size_t nextLeaf = 0;
    std::size_t nextMerged = used;
    std::size_t made = used;
    const auto take = [&] {
        if (nextLeaf < used && (nextMerged == made || nodes[nextLeaf].weight <= nodes[nextMerged].weight))
            return nextLeaf++;
        return nextMerged++;
    };
    while ((used - nextLeaf) + (made - nextMerged) > 1) {
        const std::size_t a = take();
        const std::size_t b = take();
        nodes[made] = {nodes[a].weight + nodes[b].weight, 0};
        nodes[a].parent = nodes[b].parent = static_cast<std::uint32_t>(made);
        ++made;
    }
    // Depths from the root down (parents come after their children).
    std::array<unsigned, 2 * 288> depth{};
    for (std::size_t i = made - 1; i-- > 0;)
        depth[i] = depth[nodes[i].parent] + 1;

    // Lengths capped at maxBits, then the code made to fit (Kraft's sum at
    // most one) by moving the longest codes below the cap one level down,
    // and complete again by moving the longest ones up while there is room.
    std::array<std::uint64_t, 17> perLength{};
    for (std::size_t i = 0; i < used; ++i)
        ++perLength[std::min<unsigned>(depth[i], maxBits)];
    const std::uint64_t full = std::uint64_t(1) << maxBits;
    std::uint64_t kraft = 0;
    for (unsigned bits = 1; bits <= maxBits; ++bits)
        kraft += perLength[bits] << (maxBits - bits);
    while (kraft > full) {
        unsigned bits = maxBits - 1;
        while (perLength[bits] == 0)
            --bits;
        --perLength[bits];
        ++perLength[bits + 1];
        kraft -= std::uint64_t(1) << (maxBits - bits - 1);
    }
    for (unsigned bits = maxBits; bits >= 2 && kraft < full; --bits) {
        while (perLength[bits] > 0 && kraft + (std::uint64_t(1) << (maxBits - bits)) <= full) {
            --perLength[bits];
            ++perLength[bits - 1];
            kraft += std::uint64_t(1) << (maxBits - bits);
        }
    }
    // The lightest leaves get the longest codes.
    std::size_t leaf = 0;
    for (unsigned bits = maxBits; bits >= 1; --bits)
        for (std::uint64_t k = 0; k < perLength[bits]; ++k)
            lengths[leaves[leaf++]] = static_cast<std::uint8_t>(bits);
}

} // namespace literal_deflate

graphics::PixelBytes deflateLiterals(std::span<const std::uint8_t> data, bool last)
{
    using namespace literal_deflate;
    const std::size_t blocks = std::max<std::size_t>(1, (data.size() + kBlockBytes - 1) / kBlockBytes);
    // No block is written larger than stored: its bytes, five of framing and a
    // byte of padding; then the end and 8 bytes for the writer to spare.
    graphics::PixelBytes out(data.size() + 8 * blocks + 32);
    BitWriter bits(out.data());
    BlockWriter writer(data.data(), bits);
    std::vector<Run> runs;
    if (data.empty() && last) {
        bits.put(1, 1);
        bits.put(1, 2); // fixed codes
        bits.put(0, 7); // end of block
    }
    for (std::size_t from = 0; from < data.size(); from += kBlockBytes) {
        const std::size_t end = std::min(data.size(), from + kBlockBytes);
        runs.clear();
        // The first byte of the data has no byte before it here.
        findRuns(data.data(), std::max<std::size_t>(from, 1), end, runs);
        writer.write(from, end, runs, last && end == data.size());
    }
    if (!last) {
        // An empty stored block: the data ends on a byte boundary.
        bits.put(0, 3);
        bits.alignToByte();
        const std::uint8_t marker[4] = {0, 0, 0xFF, 0xFF};
        bits.putBytesRaw(marker, 4);
    }
    out.resize(static_cast<std::size_t>(bits.end() - out.data()));
    return out;
}

} // namespace png
