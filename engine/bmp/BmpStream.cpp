// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/bmp/BmpStream.h"

#include "engine/colour/ProcessBitmap.h"
#include "engine/colour/Refused.h"
#include "engine/colour/RowRule.h"
#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace bmp {

namespace {

using graphics::Bitmap;
using graphics::PaletteEntry;

// One row holding every index of a palette layout once, in order.
Bitmap everyIndex(const Bitmap& like)
{
    const int bpp = like.bitsPerPixel();
    const int count = 1 << bpp;
    Bitmap probe = Bitmap::withLayout(count, 1, like.pixelFormat(), bpp, like.masks(), like.palette());
    std::uint8_t* row = probe.row(0).data();
    const int perByte = 8 / bpp;
    for (int index = 0; index < count; ++index)
        row[index / perByte] |= static_cast<std::uint8_t>(index << (8 - bpp * (index % perByte + 1)));
    return probe;
}

class BmpStream : public fileformat::PictureStream {
  public:
    BmpStream(int fd, std::string path, graphics::BmpRowsFile file, std::size_t bandBytes)
        : fd_(fd), path_(std::move(path)), file_(std::move(file)), bandBytes_(bandBytes)
    {
    }

    bool mayChange(const colour::Rule& rule, bool paletteOnly) override
    {
        if (paletteOnly)
            return processedPalette(rule) != file_.row.palette();
        const colour::RowRule check(rule); // refuses colours no bitmap holds, as a whole pass does
        return !palettePixels() || indexProbe(rule).changed;
    }

    fileformat::StreamedFile writeTo(graphics::TempFile& temp, const colour::Rule& rule, bool paletteOnly) override
    {
        if (paletteOnly) {
            std::vector<PaletteEntry> palette = processedPalette(rule);
            const bool changed = palette != file_.row.palette();
            return {changed, copyPixels(temp, palette)};
        }
        const colour::RowRule check(rule);
        if (palettePixels() && indexProbe(rule).keepsEveryIndex)
            return {false, copyPixels(temp, file_.row.palette())};
        return bands(temp, rule);
    }

    std::optional<std::uint8_t> pixelFormat() const override { return graphics::ordinal(file_.row.pixelFormat()); }

  private:
    struct IndexProbe {
        bool changed = false;        // some index shows another colour afterwards
        bool keepsEveryIndex = true; // and every pixel byte stays as it is
    };

    bool palettePixels() const { return file_.row.bitsPerPixel() <= 8; }

    IndexProbe indexProbe(const colour::Rule& rule) const
    {
        const Bitmap before = everyIndex(file_.row);
        Bitmap after = before;
        const bool changed = colour::processBitmapPass(after, rule).changed;
        return {changed, after == before};
    }

    std::vector<PaletteEntry> processedPalette(const colour::Rule& rule) const
    {
        Bitmap row = file_.row;
        colour::processBitmapPass(row, rule, {true, {}}); // refuses a layout without a palette
        return row.palette();
    }

    std::uint64_t writeHead(graphics::TempFile& temp, const std::vector<PaletteEntry>& palette)
    {
        std::vector<std::uint8_t> storage;
        return graphics::writeFilePieces(graphics::fileLayoutHead(palette, *file_.record, storage), temp);
    }

    std::uint64_t writeTail(graphics::TempFile& temp)
    {
        return graphics::writeFilePieces(graphics::fileLayoutTail(*file_.record), temp);
    }

    // Head, the pixel data as the file holds it, tail.
    std::uint64_t copyPixels(graphics::TempFile& temp, const std::vector<PaletteEntry>& palette)
    {
        std::uint64_t bytes = writeHead(temp, palette);
        temp.copyFrom(fd_, file_.layout.dataOffset, file_.layout.dataSize);
        bytes += file_.layout.dataSize;
        return bytes + writeTail(temp);
    }

    // Reads stored rows into band, as many bytes as the file holds of them.
    void readRows(Bitmap& band, std::uint64_t offset, std::size_t size)
    {
        errno = 0;
        const graphics::fileio::Piece piece{band.data(), size};
        if (graphics::fileio::readFullyAt(fd_, file_.layout.dataOffset + offset, {&piece, 1}))
            return;
        // The headers were checked against the file's size: a file that ends
        // sooner now was cut short by another program meanwhile.
        if (errno == 0)
            throw graphics::EFOpenError(path_, graphics::Message{graphics::ErrorCode::ChangedMeanwhile, {}});
        throw graphics::EFOpenError(path_, errno);
    }

    // The pixel data a band at a time: stored rows in the file's order (each
    // row is worked alone, so their order in the band does not matter).
    fileformat::StreamedFile bands(graphics::TempFile& temp, const colour::Rule& rule)
    {
        const graphics::BmpLayout& l = file_.layout;
        const std::size_t stride = file_.row.stride();
        const int bandRows = static_cast<int>(std::clamp<std::size_t>(bandBytes_ / stride, 1, std::size_t(l.height)));
        const auto newBand = [&](int rows) {
            return Bitmap::withLayout(l.width, rows, file_.row.pixelFormat(), file_.row.bitsPerPixel(),
                                      file_.row.masks(), file_.row.palette());
        };
        Bitmap band = newBand(bandRows);
        std::uint64_t bytes = writeHead(temp, file_.row.palette());
        bool changed = false;
        std::uint64_t offset = 0;
        for (int first = 0; first < l.height; first += bandRows) {
            const int rows = std::min(bandRows, l.height - first);
            if (rows != band.height())
                band = newBand(rows); // the last band, shorter
            const std::size_t full = static_cast<std::size_t>(rows) * stride;
            // The last row may come without its padding, which then reads as zero.
            const auto stored = static_cast<std::size_t>(std::min<std::uint64_t>(full, l.dataSize - offset));
            readRows(band, offset, stored);
            std::memset(band.data() + stored, 0, full - stored);
            changed = colour::processBitmapPass(band, rule).changed || changed;
            const std::span<const std::uint8_t> out(band.data(), stored);
            temp.write({&out, 1});
            offset += stored;
        }
        bytes += offset;
        return {changed, bytes + writeTail(temp)};
    }

    int fd_;
    std::string path_;
    graphics::BmpRowsFile file_;
    std::size_t bandBytes_;
};

} // namespace

std::unique_ptr<fileformat::PictureStream> openStream(int fd, const std::string& path, std::size_t bandBytes)
{
    std::optional<graphics::BmpRowsFile> file = graphics::openBmpRows(fd, path);
    if (!file)
        return nullptr;
    return std::make_unique<BmpStream>(fd, path, std::move(*file), bandBytes);
}

} // namespace bmp
