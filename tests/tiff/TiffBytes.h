// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Small TIFF files put together byte by byte for the tests, so that a test
// decides exactly what lies where.

#include <cstdint>
#include <map>
#include <vector>

namespace tifftest {

// A little-endian classic TIFF put together entry by entry: the header, the
// data given to data() in that order, the directory, the values that do not
// fit their entries, then any trailer.
class TiffBytes {
  public:
    // A SHORT (type 3) or LONG (type 4) entry.
    TiffBytes& entry(std::uint16_t tag, std::uint16_t type, std::vector<std::uint32_t> values)
    {
        entries_[tag] = {type, std::move(values)};
        return *this;
    }
    // An entry of bytes (type 1 BYTE, 2 ASCII, 7 UNDEFINED).
    TiffBytes& bytesEntry(std::uint16_t tag, std::uint16_t type, const std::vector<std::uint8_t>& bytes)
    {
        entries_[tag] = {type, {bytes.begin(), bytes.end()}};
        return *this;
    }
    // Raw data placed after the header; returns its offset.
    std::uint32_t data(const std::vector<std::uint8_t>& bytes)
    {
        const auto at = std::uint32_t(8 + blobs_.size());
        blobs_.insert(blobs_.end(), bytes.begin(), bytes.end());
        return at;
    }
    // Bytes after the directory's values.
    TiffBytes& trailer(std::vector<std::uint8_t> bytes)
    {
        trailer_ = std::move(bytes);
        return *this;
    }
    // The directory's next pointer; 0 ends the chain, kSelf points at itself.
    TiffBytes& next(std::uint32_t offset)
    {
        next_ = offset;
        return *this;
    }
    static constexpr std::uint32_t kSelf = 0xFFFFFFFF;

    std::vector<std::uint8_t> bytes() const
    {
        std::vector<std::uint8_t> out{'I', 'I', 42, 0, 0, 0, 0, 0};
        out.insert(out.end(), blobs_.begin(), blobs_.end());
        std::vector<std::uint8_t> values;
        const std::uint32_t directory = std::uint32_t(out.size());
        const std::uint32_t valuesAt = directory + 2 + 12 * std::uint32_t(entries_.size()) + 4;
        put(out, 4, directory, 4);
        std::vector<std::uint8_t> table;
        add(table, std::uint32_t(entries_.size()), 2);
        for (const auto& [tag, e] : entries_) {
            add(table, tag, 2);
            add(table, e.type, 2);
            add(table, std::uint32_t(e.values.size()), 4);
            const int size = e.type == 3 ? 2 : e.type == 4 ? 4 : 1;
            if (size * e.values.size() <= 4) {
                std::vector<std::uint8_t> field;
                for (std::uint32_t v : e.values)
                    add(field, v, size);
                field.resize(4, 0);
                table.insert(table.end(), field.begin(), field.end());
            } else {
                add(table, valuesAt + std::uint32_t(values.size()), 4);
                for (std::uint32_t v : e.values)
                    add(values, v, size);
            }
        }
        add(table, next_ == kSelf ? directory : next_, 4);
        out.insert(out.end(), table.begin(), table.end());
        out.insert(out.end(), values.begin(), values.end());
        out.insert(out.end(), trailer_.begin(), trailer_.end());
        return out;
    }

  private:
    static void add(std::vector<std::uint8_t>& out, std::uint32_t v, int size)
    {
        for (int i = 0; i < size; ++i)
            out.push_back(std::uint8_t(v >> (8 * i)));
    }
    static void put(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v, int size)
    {
        for (int i = 0; i < size; ++i)
            out[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    }
    struct Values {
        std::uint16_t type;
        std::vector<std::uint32_t> values;
    };
    std::map<std::uint16_t, Values> entries_;
    std::vector<std::uint8_t> blobs_;
    std::uint32_t next_ = 0;
    std::vector<std::uint8_t> trailer_;
};

} // namespace tifftest
