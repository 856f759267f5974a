// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/gif/GifFrames.h"

#include "engine/gif/GifError.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace gif {

namespace {

// The pieces of the small file giflib reads.
struct Feed {
    std::array<std::span<const std::uint8_t>, 3> pieces;
    std::size_t piece = 0;
    std::size_t at = 0;
};

// giflib's read callback: copies up to wanted bytes from the pieces in order, crossing into the
// next piece, and returns fewer only when all are used up.
int readFeed(GifFileType* gif, GifByteType* out, int wanted)
{
    auto* feed = static_cast<Feed*>(gif->UserData);
    int given = 0;
    while (given < wanted && feed->piece < feed->pieces.size()) {
        const std::span<const std::uint8_t> piece = feed->pieces[feed->piece];
        const std::size_t take = std::min(std::size_t(wanted - given), piece.size() - feed->at);
        std::memcpy(out + given, piece.data() + feed->at, take);
        given += int(take);
        feed->at += take;
        if (feed->at == piece.size()) {
            ++feed->piece;
            feed->at = 0;
        }
    }
    return given;
}

struct Closer {
    // Closes the decoder however decodeFrame leaves, including the refusals below; the close's
    // error is not looked at.
    void operator()(GifFileType* gif) const
    {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};

// Row order of an interlaced frame: every 8th row from 0, every 8th from 4,
// every 4th from 2, every 2nd from 1.
std::vector<std::uint32_t> rowOrder(const Frame& frame)
{
    std::vector<std::uint32_t> order;
    order.reserve(frame.height);
    if (!frame.interlaced) {
        for (std::uint32_t y = 0; y < frame.height; ++y)
            order.push_back(y);
        return order;
    }
    // For height 10 the order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    const std::uint32_t starts[] = {0, 4, 2, 1};
    const std::uint32_t steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (std::uint32_t y = starts[pass]; y < frame.height; y += steps[pass])
            order.push_back(y);
    return order;
}

} // namespace

void decodeFrame(const GifFile& file, const Frame& frame,
                 const std::function<void(std::uint32_t, std::span<const std::uint8_t>)>& row)
{
    // An empty frame has no lines, and giflib is never opened for it.
    if (frame.width == 0 || frame.height == 0)
        return;
    // Header, a screen of the frame's size without a table, an image
    // descriptor without one either; then the frame's code size and data; then the trailer.
    std::array<std::uint8_t, 23> head{'G', 'I', 'F', '8', '9', 'a'};
    // The screen and the image descriptor both take the frame's size, so lines are frame-wide; the
    // zeros left elsewhere mean no table and origin 0,0.
    head[6] = std::uint8_t(frame.width);
    head[7] = std::uint8_t(frame.width >> 8);
    head[8] = std::uint8_t(frame.height);
    head[9] = std::uint8_t(frame.height >> 8);
    head[13] = 0x2C;
    head[18] = head[6];
    head[19] = head[7];
    head[20] = head[8];
    head[21] = head[9];
    // The interlace bit is left clear, so giflib returns lines in stored order and rowOrder maps
    // each to its row.
    head[22] = 0;
    static const std::uint8_t trailer = 0x3B;
    Feed feed;
    // The middle piece starts one byte early to take the code size byte and runs to dataEnd,
    // terminating empty sub-block included.
    feed.pieces = {
        std::span<const std::uint8_t>(head),
        std::span<const std::uint8_t>(file.bytes).subspan(frame.dataOffset - 1, frame.dataEnd - frame.dataOffset + 1),
        std::span<const std::uint8_t>(&trailer, 1)};
    int error = 0;
    const std::unique_ptr<GifFileType, Closer> gif(DGifOpen(&feed, readFeed, &error));
    if (!gif)
        refuse(graphics::ErrorCode::GifDamagedData, {GifErrorString(error)});
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &type) != GIF_OK || type != IMAGE_DESC_RECORD_TYPE ||
        DGifGetImageDesc(gif.get()) != GIF_OK)
        refuse(graphics::ErrorCode::GifDamagedData, {GifErrorString(gif->Error)});
    const std::size_t entries = file.tables[frame.table].entries;
    std::vector<GifPixelType> line(frame.width);
    for (std::uint32_t y : rowOrder(frame)) {
        if (DGifGetLine(gif.get(), line.data(), frame.width) != GIF_OK)
            refuse(graphics::ErrorCode::GifDamagedData, {GifErrorString(gif->Error)});
        // Below 256 entries an index can point past the table; an 8-bit index never can in a full
        // one.
        if (entries < 256 && std::any_of(line.begin(), line.end(), [&](GifPixelType i) { return i >= entries; }))
            refuse(graphics::ErrorCode::GifIndexOutsideTable);
        // Rows come in stored order, so an interlaced frame's rows arrive out of sequence; line is
        // reused for every row.
        row(y, line);
    }
}

} // namespace gif
