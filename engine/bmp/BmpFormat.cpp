#include "engine/bmp/BmpFormat.h"

#include "engine/bmp/ChangedPixels.h"
#include "engine/colour/PixelFormatLabel.h"
#include "engine/colour/ProcessBitmap.h"
#include "engine/graphics/BmpCodec.h"

namespace bmp {

namespace {

class BmpFile : public fileformat::PictureFile {
  public:
    explicit BmpFile(graphics::Bitmap bitmap) : bitmap_(std::move(bitmap)) {}

    void process(const colour::Rule& rule, bool paletteOnly) override
    {
        colour::processBitmap(bitmap_, rule, {paletteOnly, {}});
    }
    std::unique_ptr<PictureFile> copy() const override { return std::make_unique<BmpFile>(bitmap_); }
    std::uint64_t changedPixels(const PictureFile& before) const override
    {
        return countChangedPixels(dynamic_cast<const BmpFile&>(before).bitmap_, bitmap_);
    }
    std::uint64_t writeTo(graphics::TempFile& temp, const fileformat::WriteOptions&) const override
    {
        return graphics::writeBmpTo(bitmap_, temp);
    }
    std::optional<std::uint8_t> pixelFormat() const override { return graphics::ordinal(bitmap_.pixelFormat()); }

  private:
    graphics::Bitmap bitmap_;
};

bool recognises(std::span<const std::uint8_t> head)
{
    return head.size() >= 2 && head[0] == 'B' && head[1] == 'M';
}

fileformat::Description describe(const std::string& path)
{
    const graphics::Bitmap bitmap = graphics::loadBmpFile(path);
    return {static_cast<std::uint32_t>(bitmap.width()), static_cast<std::uint32_t>(bitmap.height()),
            colour::PixelFormatLabel(graphics::ordinal(bitmap.pixelFormat()))};
}

std::unique_ptr<fileformat::PictureFile> open(const std::string& path)
{
    return std::make_unique<BmpFile>(graphics::loadBmpFile(path));
}

} // namespace

const fileformat::FileFormat& format()
{
    // The reader's refusal is only "not a valid bitmap": the failure line says as much.
    static const fileformat::FileFormat kBmp{
        "BMP", &recognises, false, &describe, &open, &graphics::loadBmpFile, &graphics::saveBmpFile,
    };
    return kBmp;
}

} // namespace bmp
