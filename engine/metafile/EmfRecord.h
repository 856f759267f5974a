// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// One record of an enhanced metafile: its type and the bytes after its type
// and size, read at byte offsets from the record's start (as the format gives
// them). Reading past the record's end throws ShortRecord, so a damaged record
// is skipped whole.

#include "engine/metafile/Affine.h"
#include "engine/metafile/LittleEndian.h"
#include "engine/metafile/WmfRecord.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace metafile {

class EmfRecord {
  public:
    // record: the whole record, type and size included.
    EmfRecord(std::uint32_t type, std::span<const std::uint8_t> record) : type_(type), record_(record) {}

    std::uint32_t type() const { return type_; }
    std::size_t size() const { return record_.size(); }

    std::uint32_t u32(std::size_t at) const
    {
        check(at, 4);
        return readU32(record_, at);
    }
    std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
    std::int16_t i16(std::size_t at) const
    {
        check(at, 2);
        return readI16(record_, at);
    }
    std::uint8_t u8(std::size_t at) const
    {
        check(at, 1);
        return record_[at];
    }
    float f32(std::size_t at) const { return std::bit_cast<float>(u32(at)); }

    // count bytes at an offset from the record's start.
    std::span<const std::uint8_t> bytes(std::size_t at, std::size_t count) const
    {
        check(at, count);
        return record_.subspan(at, count);
    }
    // An affine transform stored as six floats (XFORM).
    Affine xform(std::size_t at) const
    {
        return {f32(at), f32(at + 4), f32(at + 8), f32(at + 12), f32(at + 16), f32(at + 20)};
    }

  private:
    void check(std::size_t at, std::size_t count) const
    {
        if (at > record_.size() || count > record_.size() - at)
            throw ShortRecord{};
    }

    std::uint32_t type_;
    std::span<const std::uint8_t> record_;
};

} // namespace metafile
