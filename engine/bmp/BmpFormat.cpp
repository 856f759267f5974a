// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/bmp/BmpFormat.h"

#include "engine/bmp/BmpStream.h"
#include "engine/bmp/ChangedPixels.h"
#include "engine/colour/PixelFormatLabel.h"
#include "engine/colour/ProcessBitmap.h"
#include "engine/graphics/BmpCodec.h"

namespace bmp {

namespace {

// Holds the whole decoded bitmap: process recolours it in place, copy makes a separate BmpFile to
// compare against later, and changedPixels counts the differences between that copy and this one.
class BmpFile : public fileformat::PictureFile {
  public:
    explicit BmpFile(graphics::Bitmap bitmap) : bitmap_(std::move(bitmap)) {}

    bool process(const colour::Rule& rule, bool paletteOnly) override
    {
        // paletteOnly is passed on as the pass's first option; only whether the pass changed
        // anything is returned.
        return colour::processBitmapPass(bitmap_, rule, {paletteOnly, {}}).changed;
    }
    std::unique_ptr<PictureFile> copy() const override { return std::make_unique<BmpFile>(bitmap_); }
    std::uint64_t changedPixels(const PictureFile& before) const override
    {
        // before must be a BmpFile, since dynamic_cast to a reference throws std::bad_cast
        // otherwise; its bitmap is the state before, this one the state after.
        return countChangedPixels(dynamic_cast<const BmpFile&>(before).bitmap_, bitmap_);
    }
    std::uint64_t writeTo(graphics::TempFile& temp, const fileformat::WriteOptions&) const override
    {
        // The write options are not used: output follows the bitmap's own layout through the
        // codec.
        return graphics::writeBmpTo(bitmap_, temp);
    }
    std::optional<std::uint8_t> pixelFormat() const override { return graphics::ordinal(bitmap_.pixelFormat()); }

  private:
    graphics::Bitmap bitmap_;
};

graphics::Bitmap loadBitmap(const std::string& path)
{
    return graphics::loadBmpFile(path);
}

bool recognises(std::span<const std::uint8_t> head)
{
    // Fewer than two bytes never match; only the "BM" signature is looked at.
    return head.size() >= 2 && head[0] == 'B' && head[1] == 'M';
}

fileformat::Description describe(int fd, const std::string& path)
{
    // Only the headers are read, not the pixels; width and height are cast to unsigned 32-bit
    // values.
    const graphics::BmpLayout l = graphics::readBmpHeaders(fd, path);
    return {static_cast<std::uint32_t>(l.width), static_cast<std::uint32_t>(l.height),
            colour::PixelFormatLabel(graphics::ordinal(l.format))};
}

std::unique_ptr<fileformat::PictureFile> open(int fd, const std::string& path)
{
    // Decodes the whole file, while openStreamed yields null for layouts the stream does not take.
    return std::make_unique<BmpFile>(graphics::loadBmpFile(fd, path));
}

std::unique_ptr<fileformat::PictureStream> openStreamed(int fd, const std::string& path)
{
    return openStream(fd, path);
}

} // namespace

const fileformat::FileFormat& format()
{
    // Built once, on the first call; the fifth entry is left null.
    static const fileformat::FileFormat kBmp{
        "BMP", &recognises, &describe, &open, nullptr, &loadBitmap, &graphics::saveBmpFile, &openStreamed,
    };
    return kBmp;
}

} // namespace bmp
