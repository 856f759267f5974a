// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/gif/GifFile.h"

#include "engine/gif/GifError.h"
#include "engine/graphics/PixelMemory.h"
#include "engine/graphics/ReadFile.h"

#include <cstring>

namespace gif {

namespace {

// LZW never gives more than 4096 bytes for one code, and codes of fewer than
// 12 bits give shorter strings still: at most 4096 bytes per 12 bits.
constexpr std::uint64_t kMaxPixelsPerDataByte = 2731;

std::uint16_t little16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Walks the blocks once, front to back, with at_ as the read position; it records where tables and
// frame data lie without copying or decoding them, and each read is preceded by need.
class Reader {
  public:
    explicit Reader(std::vector<std::uint8_t> bytes) { file_.bytes = std::move(bytes); }

    GifFile read()
    {
        const std::vector<std::uint8_t>& b = file_.bytes;
        if (!hasGifSignature(b))
            refuse(graphics::ErrorCode::GifNotGif);
        // Safe before need(13): the signature check proved at least 6 bytes, and byte 4 is the '7'
        // or '9' of the version.
        file_.version89 = b[4] == '9';
        need(13);
        file_.width = little16(&b[6]);
        file_.height = little16(&b[8]);
        at_ = 13;
        // Bit 7 of the screen's packed byte says a global table follows at offset 13; it is
        // recorded before any frame, so it becomes tables[0].
        if (b[10] & 0x80) {
            file_.hasGlobalTable = true;
            readTable(b[10] & 0x07);
        }
        // -1 means no transparent index; a graphic control sets it for the next frame only, so it
        // is reset after each frame.
        int transparent = -1;
        for (;;) {
            need(1);
            const std::uint8_t introducer = b[at_++];
            if (introducer == 0x3B)
                break;
            if (introducer == 0x21) {
                need(1);
                const std::uint8_t label = b[at_++];
                const std::size_t first = at_;
                skipSubBlocks();
                // Graphic control: the transparent index applies to the next frame.
                if (label == 0xF9 && b[first] >= 4)
                    transparent = (b[first + 1] & 1) ? b[first + 4] : -1;
                else
                    ++file_.extensions;
                continue;
            }
            if (introducer != 0x2C)
                refuse(graphics::ErrorCode::GifUnknownBlock);
            readFrame(transparent);
            transparent = -1;
        }
        return std::move(file_);
    }

  private:
    void need(std::size_t bytes) const
    {
        // Written as size - at_ so that it cannot overflow; at_ never passes size, because each
        // step first needs its bytes.
        if (file_.bytes.size() - at_ < bytes)
            refuse(graphics::ErrorCode::GifTruncated);
    }

    void readTable(unsigned sizeBits)
    {
        // A size field n means 2^(n+1) entries: 0 gives 2, 7 gives 256.
        const std::size_t entries = std::size_t(2) << sizeBits;
        need(entries * 3);
        file_.tables.push_back({at_, entries});
        at_ += entries * 3;
    }

    // Returns the bytes of data the sub-blocks hold.
    std::size_t skipSubBlocks()
    {
        // A size byte, then that many bytes, repeated until a zero size byte; at_ is left just
        // past that zero byte.
        std::size_t data = 0;
        for (;;) {
            need(1);
            const std::size_t size = file_.bytes[at_++];
            if (size == 0)
                return data;
            need(size);
            at_ += size;
            data += size;
        }
    }

    void readFrame(int transparent)
    {
        const std::vector<std::uint8_t>& b = file_.bytes;
        need(9);
        Frame frame;
        frame.left = little16(&b[at_]);
        frame.top = little16(&b[at_ + 2]);
        frame.width = little16(&b[at_ + 4]);
        frame.height = little16(&b[at_ + 6]);
        const std::uint8_t packed = b[at_ + 8];
        at_ += 9;
        frame.interlaced = (packed & 0x40) != 0;
        // A local table follows the descriptor and takes the next index in tables; without one the
        // frame uses tables[0], the global one.
        if (packed & 0x80) {
            readTable(packed & 0x07);
            frame.table = file_.tables.size() - 1;
        } else if (file_.hasGlobalTable) {
            frame.table = 0;
        } else {
            refuse(graphics::ErrorCode::GifNoColourTable);
        }
        frame.transparentIndex = transparent;
        need(1);
        frame.minimumCodeSize = b[at_++];
        if (frame.minimumCodeSize < 1 || frame.minimumCodeSize > 8)
            refuse(graphics::ErrorCode::GifBadCodeSize);
        // The code size byte sits just before dataOffset; decodeFrame feeds the data from
        // dataOffset - 1 to include it.
        frame.dataOffset = at_;
        frame.dataBytes = skipSubBlocks();
        frame.dataEnd = at_;
        // 64 bits keep 65535 x 65535 from overflowing. A 100x100 frame (10000 pixels) needs 3 data
        // bytes: 2 allow only 2731*2+4096 = 9558.
        const std::uint64_t pixels = std::uint64_t(frame.width) * frame.height;
        if (pixels > kMaxPixelsPerDataByte * frame.dataBytes + 4096)
            refuse(graphics::ErrorCode::GifTooDense);
        file_.frames.push_back(frame);
    }

    GifFile file_;
    std::size_t at_ = 0;
};

} // namespace

bool hasGifSignature(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 6 &&
           (std::memcmp(bytes.data(), "GIF87a", 6) == 0 || std::memcmp(bytes.data(), "GIF89a", 6) == 0);
}

GifFile readGif(std::vector<std::uint8_t> bytes)
{
    return Reader(std::move(bytes)).read();
}

GifFile loadGifFile(const std::string& path)
{
    return readGif(graphics::readCheckedFile(
        path, 6,
        [](std::span<const std::uint8_t> head) {
            if (!hasGifSignature(head))
                refuse(graphics::ErrorCode::GifNotGif);
        },
        // The file is held whole; one larger than a picture may be is not read.
        graphics::pixelMemoryBudget()));
}

GifFile loadGifFile(int fd, const std::string& path)
{
    // Unlike the path overload, no early signature check: readGif refuses a non-GIF after the
    // whole file is read.
    return readGif(graphics::readWholeFile(fd, path, graphics::pixelMemoryBudget()));
}

std::string describe(const GifFile& file)
{
    // The largest table gives the count: a 256-entry global table and a 16-entry local table give
    // 256.
    std::size_t colours = 0;
    for (const ColourTable& table : file.tables)
        colours = std::max(colours, table.entries);
    std::string text = "GIF " + std::to_string(colours) + " colours";
    if (file.frames.size() != 1)
        text += ", " + std::to_string(file.frames.size()) + " frames";
    // More tables than the global one means at least one frame has its own.
    if (file.tables.size() > (file.hasGlobalTable ? 1u : 0u))
        text += ", local colour tables";
    bool transparency = false;
    bool interlaced = false;
    for (const Frame& frame : file.frames) {
        transparency = transparency || frame.transparentIndex >= 0;
        interlaced = interlaced || frame.interlaced;
    }
    if (transparency)
        text += ", transparency";
    if (interlaced)
        text += ", interlaced";
    return text;
}

} // namespace gif
