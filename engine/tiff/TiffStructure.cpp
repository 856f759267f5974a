// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/tiff/TiffStructure.h"

#include "engine/tiff/TiffError.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

namespace tiffile {

namespace {

int bytesOfType(std::uint16_t type)
{
    switch (type) {
    case 1: // BYTE
    case 2: // ASCII
    case 6: // SBYTE
    case 7: // UNDEFINED
        return 1;
    case 3: // SHORT
    case 8: // SSHORT
        return 2;
    case 4:  // LONG
    case 9:  // SLONG
    case 11: // FLOAT
    case 13: // IFD
        return 4;
    case 5:  // RATIONAL
    case 10: // SRATIONAL
    case 12: // DOUBLE
    case 16: // LONG8
    case 17: // SLONG8
    case 18: // IFD8
        return 8;
    default:
        return 0;
    }
}

bool isIntegerType(std::uint16_t type)
{
    return type == 1 || type == 3 || type == 4 || type == 13 || type == 16 || type == 18;
}

class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> file) : file_(file) {}

    // Reads the header, then the main chain, then SubIFD chains, then EXIF, GPS and
    // interoperability directories. A file's pictures are what ends up in `images`; the
    // directories in `others` are read only for their byte ranges and pointers. The read ends
    // because claimDirectory refuses any directory seen twice.
    Structure read()
    {
        readHeader();
        std::vector<std::uint64_t> subImages;
        std::vector<std::uint64_t> others;
        // The main chain: every page.
        for (std::uint64_t at = first_; at != 0;) {
            Directory directory = readDirectory(at, false);
            collectPointers(directory, subImages, others);
            at = next_;
            structure_.images.push_back(std::move(directory));
        }
        // Pictures held in SubIFDs, each with the chain it starts.
        for (std::size_t i = 0; i < subImages.size(); ++i) {
            for (std::uint64_t at = subImages[i]; at != 0;) {
                Directory directory = readDirectory(at, true);
                collectPointers(directory, subImages, others);
                at = next_;
                structure_.images.push_back(std::move(directory));
            }
        }
        // EXIF, GPS and interoperability directories: no pictures, but their
        // bytes are known and must not be taken for image data.
        for (std::size_t i = 0; i < others.size(); ++i) {
            const Directory directory = readDirectory(others[i], false);
            std::vector<std::uint64_t> unread;
            // SubIFD offsets found here land in `unread` instead of subImages, so they are never
            // read as pictures.
            collectPointers(directory, unread, others);
            // Pictures inside an EXIF directory are not ours to read or move.
            structure_.unmovable.insert(structure_.unmovable.end(), unread.begin(), unread.end());
        }
        if (structure_.images.empty())
            refuse(graphics::ErrorCode::TiffNoPicture);
        // This runs after the last directory is claimed, so a value is checked against directories
        // read after it as well.
        refuseValuesOverDirectories();
        // directories_ is ordered by start, so the directory ranges join `known` in file order.
        for (const auto& [begin, end] : directories_)
            structure_.known.push_back({begin, end});
        return std::move(structure_);
    }

  private:
    void readHeader()
    {
        if (!hasTiffHeader(file_))
            refuse(graphics::ErrorCode::TiffNotTiff);
        structure_.order = ByteOrder(file_[0] == 'M');
        const ByteOrder& order = structure_.order;
        const std::uint16_t version = order.u16(&file_[2]);
        // hasTiffHeader accepts 42 or 43 as the version, and 43 means BigTIFF.
        structure_.bigTiff = version == 43;
        if (structure_.bigTiff) {
            // A BigTIFF header is 16 bytes: an offset size that must be 8, a zero word, then the
            // first directory's 8-byte offset.
            if (file_.size() < 16 || order.u16(&file_[4]) != 8 || order.u16(&file_[6]) != 0)
                refuse(graphics::ErrorCode::TiffNotTiff);
            first_ = order.u64(&file_[8]);
            structure_.known.push_back({0, 16});
            // The header's offset field is recorded so it can be rewritten if the first directory
            // moves.
            structure_.pointers.push_back({8, 8, first_});
        } else {
            first_ = order.u32(&file_[4]);
            structure_.known.push_back({0, 8});
            structure_.pointers.push_back({4, 4, first_});
        }
        if (first_ == 0)
            refuse(graphics::ErrorCode::TiffNoPicture);
    }

    // Reads the directory at `at`; its next directory's offset goes to next_.
    Directory readDirectory(std::uint64_t at, bool subImage)
    {
        const ByteOrder& order = structure_.order;
        const std::uint64_t countBytes = structure_.bigTiff ? 8 : 2;
        const std::uint64_t entryBytes = structure_.bigTiff ? 20 : 12;
        const std::uint64_t pointerBytes = structure_.bigTiff ? 8 : 4;
        // `at` is checked against the size first, so `file_.size() - at` cannot wrap.
        if (at >= file_.size() || file_.size() - at < countBytes)
            refuse(graphics::ErrorCode::TiffDirectoryOutside);
        const std::uint64_t count = structure_.bigTiff ? order.u64(&file_[at]) : order.u16(&file_[at]);
        // Dividing the room left avoids overflow in count * entryBytes. For example, a classic
        // file of 100 bytes with a directory at 10 can hold at most (100 - 10 - 2) / 12 = 7
        // entries.
        if (count > (file_.size() - at - countBytes) / entryBytes)
            refuse(graphics::ErrorCode::TiffDirectoryOutside);
        // The end includes the next-directory offset that follows the entries.
        const std::uint64_t end = at + countBytes + count * entryBytes + pointerBytes;
        if (end > file_.size())
            refuse(graphics::ErrorCode::TiffDirectoryOutside);
        claimDirectory(at, end);

        Directory directory;
        directory.offset = at;
        directory.subImage = subImage;
        directory.entries.reserve(std::size_t(count));
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::size_t e = std::size_t(at + countBytes + i * entryBytes);
            Entry entry;
            entry.at = e;
            entry.tag = order.u16(&file_[e]);
            entry.type = order.u16(&file_[e + 2]);
            entry.count = structure_.bigTiff ? order.u64(&file_[e + 4]) : order.u32(&file_[e + 4]);
            entry.typeBytes = bytesOfType(entry.type);
            // In a classic entry the value field follows tag(2), type(2) and count(4); in BigTIFF
            // the count takes 8 bytes.
            const std::size_t field = e + (structure_.bigTiff ? 12 : 8);
            // A value outside the file, or of a type nobody can size, would
            // point into whatever we add to the file: such a file is refused.
            if (entry.typeBytes == 0 || entry.count > (std::uint64_t(1) << 60))
                refuse(graphics::ErrorCode::TiffBadEntry, entry.tag);
            const std::uint64_t inlineBytes = structure_.bigTiff ? 8 : 4;
            // A value that fits the field lies in the entry itself. In a classic file, 2 SHORTs (4
            // bytes) are inline, while 3 SHORTs (6 bytes) sit at an offset.
            if (entry.valueBytes() <= inlineBytes) {
                entry.valueAt = field;
            } else {
                const std::uint64_t valueAt = structure_.bigTiff ? order.u64(&file_[field]) : order.u32(&file_[field]);
                // valueAt is compared with the size before the subtraction, so the subtraction
                // cannot wrap.
                if (valueAt > file_.size() || entry.valueBytes() > file_.size() - valueAt)
                    refuse(graphics::ErrorCode::TiffBadEntry, entry.tag);
                entry.valueAt = std::size_t(valueAt);
                if (entry.valueBytes() > 0) {
                    structure_.values.push_back(entry);
                    structure_.known.push_back({valueAt, valueAt + entry.valueBytes()});
                    structure_.pointers.push_back({field, int(inlineBytes), valueAt});
                    // The maker note's content may hold offsets of its own, so its place is
                    // recorded as unmovable.
                    if (entry.tag == tag::MakerNote)
                        structure_.unmovable.push_back(valueAt);
                }
            }
            directory.entries.push_back(entry);
        }
        // The next-directory offset takes the last pointerBytes of the directory.
        const std::size_t pointer = std::size_t(end - pointerBytes);
        next_ = structure_.bigTiff ? order.u64(&file_[pointer]) : order.u32(&file_[pointer]);
        if (next_ != 0)
            structure_.pointers.push_back({pointer, int(pointerBytes), next_});
        return directory;
    }

    // A directory is read once; one that overlaps another (a loop ends that
    // way too) is refused, so a file cannot make us read its bytes again and again.
    void claimDirectory(std::uint64_t begin, std::uint64_t end)
    {
        // The same start twice is reported as a loop; any other overlap is caught by the checks
        // below.
        if (!starts_.insert(begin).second)
            refuse(graphics::ErrorCode::TiffDirectoryLoop);
        // lower_bound finds the first directory starting at or after `begin`. The new one overlaps
        // it if that directory starts before `end`. It also overlaps the previous directory if
        // that one ends past `begin`. For example, with [100,150) held, [140,160) is refused.
        auto after = directories_.lower_bound(begin);
        if (after != directories_.end() && after->first < end)
            refuse(graphics::ErrorCode::TiffDirectoriesOverlap);
        if (after != directories_.begin() && std::prev(after)->second > begin)
            refuse(graphics::ErrorCode::TiffDirectoriesOverlap);
        directories_.emplace(begin, end);
    }

    // A value written over a directory (or the header) would change it when
    // the value changes, or the value when the directory's pointers move.
    void refuseValuesOverDirectories() const
    {
        const std::uint64_t header = structure_.bigTiff ? 16 : 8;
        for (const Entry& entry : structure_.values) {
            const std::uint64_t begin = entry.valueAt;
            const std::uint64_t end = begin + entry.valueBytes();
            // Any value starting inside the header's 8 or 16 bytes lies over it.
            bool over = begin < header;
            // Directories do not overlap: the last one starting before the
            // value's end is the only one that may reach into it.
            auto after = directories_.lower_bound(end);
            if (after != directories_.begin() && std::prev(after)->second > begin)
                over = true;
            if (over)
                refuse(graphics::ErrorCode::TiffBadEntry, entry.tag);
        }
    }

    void collectPointers(const Directory& directory, std::vector<std::uint64_t>& subImages,
                         std::vector<std::uint64_t>& others)
    {
        for (const Entry& entry : directory.entries) {
            const bool sub = entry.tag == tag::SubIfds;
            const bool other = entry.tag == tag::ExifIfd || entry.tag == tag::GpsIfd || entry.tag == tag::InteropIfd;
            const bool directoryType = entry.type == 13 || entry.type == 18;
            // Only SubIFD, EXIF, GPS or interoperability tags, or entries of type IFD/IFD8, are
            // followed. Even these are skipped when their type is not an unsigned integer type.
            if ((!sub && !other && !directoryType) || !isIntegerType(entry.type))
                continue;
            const std::vector<std::uint64_t> offsets = integers(file_, structure_.order, entry);
            for (std::size_t i = 0; i < offsets.size(); ++i) {
                // A zero offset stands for no directory and is skipped.
                if (offsets[i] == 0)
                    continue;
                if (!sub && !other) {
                    // A directory of a tag we do not read: its offsets cannot be followed.
                    if (offsets[i] >= file_.size())
                        refuse(graphics::ErrorCode::TiffDirectoryOutside);
                    // An IFD-typed entry of another tag is not read. Its target only becomes
                    // unmovable and gets no Pointer.
                    structure_.unmovable.push_back(offsets[i]);
                    continue;
                }
                // The field's place is valueAt plus i values, which holds whether the value is
                // inline or outside the entry.
                structure_.pointers.push_back(
                    {entry.valueAt + i * std::size_t(entry.typeBytes), entry.typeBytes, offsets[i]});
                (sub ? subImages : others).push_back(offsets[i]);
            }
        }
    }

    std::span<const std::uint8_t> file_;
    Structure structure_;
    // Start of the main chain, taken from the header.
    std::uint64_t first_ = 0;
    // Next-directory offset of the directory read last.
    std::uint64_t next_ = 0;
    // Every directory start claimed so far, used to detect loops.
    std::set<std::uint64_t> starts_;
    std::map<std::uint64_t, std::uint64_t> directories_; // begin -> end
};

} // namespace

// Returns the first entry with the tag in directory order. The pointer stays valid only while
// `entries` is unchanged.
const Entry* Directory::find(std::uint16_t tag) const
{
    for (const Entry& entry : entries)
        if (entry.tag == tag)
            return &entry;
    return nullptr;
}

bool hasTiffHeader(std::span<const std::uint8_t> bytes)
{
    // Eight bytes are required even for BigTIFF; readHeader checks for the 16 it needs.
    if (bytes.size() < 8)
        return false;
    // 'II' is followed by the version low byte first, 'MM' by it high byte first.
    if (bytes[0] == 'I' && bytes[1] == 'I')
        return (bytes[2] == 42 || bytes[2] == 43) && bytes[3] == 0;
    if (bytes[0] == 'M' && bytes[1] == 'M')
        return bytes[2] == 0 && (bytes[3] == 42 || bytes[3] == 43);
    return false;
}

Structure parseStructure(std::span<const std::uint8_t> file)
{
    // A Reader holds per-file state and is used for one read only.
    return Reader(file).read();
}

std::vector<std::uint64_t> integers(std::span<const std::uint8_t> file, const ByteOrder& order, const Entry& entry)
{
    if (!isIntegerType(entry.type))
        refuse(graphics::ErrorCode::TiffBadEntry, entry.tag);
    // This reads `count` values at valueAt, a range readDirectory checked lies in the file.
    std::vector<std::uint64_t> values(std::size_t(entry.count));
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = order.get(&file[entry.valueAt + i * std::size_t(entry.typeBytes)], entry.typeBytes);
    return values;
}

std::uint64_t integer(std::span<const std::uint8_t> file, const ByteOrder& order, const Directory& directory,
                      std::uint16_t tag, std::uint64_t absent)
{
    const Entry* entry = directory.find(tag);
    if (entry == nullptr)
        return absent;
    // An entry present with no values is refused rather than treated as absent.
    if (!isIntegerType(entry->type) || entry->count == 0)
        refuse(graphics::ErrorCode::TiffBadEntry, tag);
    return order.get(&file[entry->valueAt], entry->typeBytes);
}

} // namespace tiffile
