// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/tiff/Group4.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tiffile {

namespace {

struct Code {
    std::uint32_t bits = 0;
    unsigned length = 0;
};

// A code as T.4 prints it, most significant bit first.
constexpr Code code(const char* text)
{
    Code c;
    for (; *text != '\0'; ++text) {
        c.bits = c.bits * 2 + unsigned(*text - '0');
        ++c.length;
    }
    return c;
}

// T.4 tables 2 and 3: terminating codes for runs 0-63, make-up codes for
// 64-1728 in steps of 64, and the extended make-up codes 1792-2560 that both
// colours share.
constexpr std::array<Code, 64> kWhiteTerminating{
    code("00110101"), code("000111"),   code("0111"),     code("1000"),     code("1011"),     code("1100"),
    code("1110"),     code("1111"),     code("10011"),    code("10100"),    code("00111"),    code("01000"),
    code("001000"),   code("000011"),   code("110100"),   code("110101"),   code("101010"),   code("101011"),
    code("0100111"),  code("0001100"),  code("0001000"),  code("0010111"),  code("0000011"),  code("0000100"),
    code("0101000"),  code("0101011"),  code("0010011"),  code("0100100"),  code("0011000"),  code("00000010"),
    code("00000011"), code("00011010"), code("00011011"), code("00010010"), code("00010011"), code("00010100"),
    code("00010101"), code("00010110"), code("00010111"), code("00101000"), code("00101001"), code("00101010"),
    code("00101011"), code("00101100"), code("00101101"), code("00000100"), code("00000101"), code("00001010"),
    code("00001011"), code("01010010"), code("01010011"), code("01010100"), code("01010101"), code("00100100"),
    code("00100101"), code("01011000"), code("01011001"), code("01011010"), code("01011011"), code("01001010"),
    code("01001011"), code("00110010"), code("00110011"), code("00110100"),
};
constexpr std::array<Code, 27> kWhiteMakeUp{
    code("11011"),     code("10010"),     code("010111"),    code("0110111"),   code("00110110"),
    code("00110111"),  code("01100100"),  code("01100101"),  code("01101000"),  code("01100111"),
    code("011001100"), code("011001101"), code("011010010"), code("011010011"), code("011010100"),
    code("011010101"), code("011010110"), code("011010111"), code("011011000"), code("011011001"),
    code("011011010"), code("011011011"), code("010011000"), code("010011001"), code("010011010"),
    code("011000"),    code("010011011"),
};
constexpr std::array<Code, 64> kBlackTerminating{
    code("0000110111"),   code("010"),          code("11"),           code("10"),           code("011"),
    code("0011"),         code("0010"),         code("00011"),        code("000101"),       code("000100"),
    code("0000100"),      code("0000101"),      code("0000111"),      code("00000100"),     code("00000111"),
    code("000011000"),    code("0000010111"),   code("0000011000"),   code("0000001000"),   code("00001100111"),
    code("00001101000"),  code("00001101100"),  code("00000110111"),  code("00000101000"),  code("00000010111"),
    code("00000011000"),  code("000011001010"), code("000011001011"), code("000011001100"), code("000011001101"),
    code("000001101000"), code("000001101001"), code("000001101010"), code("000001101011"), code("000011010010"),
    code("000011010011"), code("000011010100"), code("000011010101"), code("000011010110"), code("000011010111"),
    code("000001101100"), code("000001101101"), code("000011011010"), code("000011011011"), code("000001010100"),
    code("000001010101"), code("000001010110"), code("000001010111"), code("000001100100"), code("000001100101"),
    code("000001010010"), code("000001010011"), code("000000100100"), code("000000110111"), code("000000111000"),
    code("000000100111"), code("000000101000"), code("000001011000"), code("000001011001"), code("000000101011"),
    code("000000101100"), code("000001011010"), code("000001100110"), code("000001100111"),
};
constexpr std::array<Code, 27> kBlackMakeUp{
    code("0000001111"),    code("000011001000"),  code("000011001001"),  code("000001011011"),
    code("000000110011"),  code("000000110100"),  code("000000110101"),  code("0000001101100"),
    code("0000001101101"), code("0000001001010"), code("0000001001011"), code("0000001001100"),
    code("0000001001101"), code("0000001110010"), code("0000001110011"), code("0000001110100"),
    code("0000001110101"), code("0000001110110"), code("0000001110111"), code("0000001010010"),
    code("0000001010011"), code("0000001010100"), code("0000001010101"), code("0000001011010"),
    code("0000001011011"), code("0000001100100"), code("0000001100101"),
};
constexpr std::array<Code, 13> kExtendedMakeUp{
    code("00000001000"),  code("00000001100"),  code("00000001101"),  code("000000010010"), code("000000010011"),
    code("000000010100"), code("000000010101"), code("000000010110"), code("000000010111"), code("000000011100"),
    code("000000011101"), code("000000011110"), code("000000011111"),
};
constexpr Code kPass = code("0001");
constexpr Code kHorizontal = code("001");
// Vertical modes by b1 - a1 + 3: VR3 VR2 VR1 V0 VL1 VL2 VL3.
constexpr std::array<Code, 7> kVertical{code("0000011"), code("000011"), code("011"),    code("1"),
                                         code("010"),     code("000010"), code("0000010")};
constexpr Code kEndOfLine = code("000000000001");

class BitWriter {
  public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void put(Code c)
    {
        window_ = (window_ << c.length) | c.bits;
        held_ += c.length;
        while (held_ >= 8) {
            held_ -= 8;
            out_.push_back(static_cast<std::uint8_t>(window_ >> held_));
        }
    }
    // Zero bits up to the next byte.
    void finish()
    {
        if (held_ > 0)
            out_.push_back(static_cast<std::uint8_t>(window_ << (8 - held_)));
        held_ = 0;
    }

  private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t window_ = 0;
    unsigned held_ = 0;
};

// A run as libtiff splits it: the longest make-up code (2560) while more
// than 2623 pixels are left, then one make-up code for a multiple of 64,
// then the terminating code.
void putRun(BitWriter& writer, std::uint32_t run, bool black)
{
    while (run >= 2624) {
        writer.put(kExtendedMakeUp.back());
        run -= 2560;
    }
    if (run >= 64) {
        const std::uint32_t multiple = run / 64;
        writer.put(multiple <= 27 ? (black ? kBlackMakeUp : kWhiteMakeUp)[multiple - 1]
                                  : kExtendedMakeUp[multiple - 28]);
        run -= multiple * 64;
    }
    writer.put((black ? kBlackTerminating : kWhiteTerminating)[run]);
}

// The changing elements of a row (pixels whose colour differs from the one
// before; the row starts after an imaginary white pixel), followed by
// `width` three times so that the coder may look two past any element.
void findChanges(const std::uint8_t* row, std::uint32_t width, std::vector<std::uint32_t>& changes)
{
    changes.clear();
    const std::size_t bytes = (std::size_t(width) + 7) / 8;
    std::uint64_t previous = 0; // the last pixel of the word before, in the top bit
    for (std::size_t at = 0; at < bytes; at += 8) {
        std::uint64_t word = 0;
        const std::size_t take = std::min<std::size_t>(8, bytes - at);
        if (take == 8) {
            std::memcpy(&word, row + at, 8);
            word = __builtin_bswap64(word);
        } else {
            for (std::size_t i = 0; i < take; ++i)
                word |= std::uint64_t(row[at + i]) << (56 - 8 * i);
        }
        std::uint64_t differ = word ^ ((word >> 1) | previous);
        previous = word << 63;
        const std::uint64_t first = std::uint64_t(at) * 8;
        if (first + 64 > width) // bits past the width are no pixels
            differ &= ~(~std::uint64_t(0) >> (width - first));
        while (differ != 0) {
            const unsigned k = unsigned(__builtin_clzll(differ));
            changes.push_back(std::uint32_t(first + k));
            differ ^= (std::uint64_t(1) << 63) >> k;
        }
    }
    changes.insert(changes.end(), 3, width);
}

// One row coded against the row above (T.6 two-dimensional coding). The
// changes alternate colours: even places turn black, odd places turn white.
void encodeRow(BitWriter& writer, const std::vector<std::uint32_t>& coding, const std::vector<std::uint32_t>& reference,
               std::uint32_t width)
{
    std::int64_t a0 = -1;   // before the first pixel until something is coded
    std::size_t ia = 0;     // coding changes at or before a0; a0's colour is black when odd
    std::size_t ib = 0;     // reference changes at or before a0
    for (;;) {
        while (std::int64_t(reference[ib]) <= a0)
            ++ib;
        // b1: the first reference change after a0 to the colour opposite a0's.
        const std::size_t j = ib + ((ib ^ ia) & 1);
        const std::uint32_t b1 = reference[j];
        const std::uint32_t b2 = reference[j + 1];
        const std::uint32_t a1 = coding[ia];
        if (b2 < a1) {
            writer.put(kPass);
            a0 = b2;
        } else if (const std::int64_t d = std::int64_t(b1) - std::int64_t(a1); d >= -3 && d <= 3) {
            writer.put(kVertical[std::size_t(d + 3)]);
            a0 = a1;
            ++ia;
        } else {
            const std::uint32_t a2 = coding[ia + 1];
            const bool black = (ia & 1) != 0;
            writer.put(kHorizontal);
            putRun(writer, a1 - std::uint32_t(std::max<std::int64_t>(a0, 0)), black);
            putRun(writer, a2 - a1, !black);
            a0 = a2;
            ia += 2;
        }
        if (a0 >= std::int64_t(width))
            return;
    }
}

} // namespace

std::vector<std::uint8_t> encodeGroup4(std::span<const std::uint8_t> data, std::uint32_t width, std::uint32_t rows)
{
    const std::size_t rowBytes = (std::size_t(width) + 7) / 8;
    std::vector<std::uint8_t> out;
    out.reserve(data.size() / 16 + 64);
    BitWriter writer(out);
    std::vector<std::uint32_t> reference(3, width); // the imaginary white row above the first
    std::vector<std::uint32_t> coding;
    if (width > 0)
        for (std::uint32_t y = 0; y < rows && std::size_t(y + 1) * rowBytes <= data.size(); ++y) {
            findChanges(data.data() + std::size_t(y) * rowBytes, width, coding);
            encodeRow(writer, coding, reference, width);
            std::swap(coding, reference);
        }
    writer.put(kEndOfLine);
    writer.put(kEndOfLine);
    writer.finish();
    return out;
}

} // namespace tiffile
