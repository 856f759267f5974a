// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// One record of a Windows metafile: its parameters as 16-bit words. Reading past
// the record's end throws ShortRecord, so a damaged record is skipped whole.

#include "engine/metafile/LittleEndian.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace metafile {

struct ShortRecord {};

class WmfRecord {
  public:
    WmfRecord(std::uint16_t function, std::span<const std::uint8_t> params) : function_(function), params_(params) {}

    std::uint16_t function() const { return function_; }
    std::size_t words() const { return params_.size() / 2; }

    std::uint16_t u16(std::size_t word) const
    {
        if (word >= words())
            throw ShortRecord{};
        return readU16(params_, 2 * word);
    }
    std::int16_t i16(std::size_t word) const { return static_cast<std::int16_t>(u16(word)); }
    std::uint32_t u32(std::size_t word) const { return u16(word) | (std::uint32_t(u16(word + 1)) << 16); }

    // count bytes starting at a word.
    std::span<const std::uint8_t> bytes(std::size_t word, std::size_t count) const
    {
        if (word > words() || count > params_.size() - 2 * word)
            throw ShortRecord{};
        return params_.subspan(2 * word, count);
    }
    std::span<const std::uint8_t> rest(std::size_t word) const
    {
        if (word > words())
            throw ShortRecord{};
        return params_.subspan(2 * word);
    }

  private:
    std::uint16_t function_;
    std::span<const std::uint8_t> params_;
};

} // namespace metafile
