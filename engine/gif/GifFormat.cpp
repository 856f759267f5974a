// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/gif/GifFormat.h"

#include "engine/gif/GifFile.h"
#include "engine/gif/GifProcess.h"

#include <gif_lib.h>

namespace gif {

namespace {

class GifPicture : public fileformat::PictureFile {
  public:
    explicit GifPicture(GifFile file) : file_(std::move(file)) {}

    // A GIF's pixels are its tables' entries: with or without paletteOnly the
    // tables change and no index does.
    bool process(const colour::Rule& rule, bool) override { return processGif(file_, rule); }
    std::unique_ptr<PictureFile> copy() const override { return std::make_unique<GifPicture>(file_); }
    std::uint64_t changedPixels(const PictureFile& before) const override
    {
        return gif::changedPixels(dynamic_cast<const GifPicture&>(before).file_, file_);
    }
    // --fast changes nothing: only PNG has a choice of speed over size.
    std::uint64_t writeTo(graphics::TempFile& temp, const fileformat::WriteOptions&) const override
    {
        const std::span<const std::uint8_t> whole(file_.bytes);
        temp.write(std::span<const std::span<const std::uint8_t>>(&whole, 1));
        return whole.size();
    }

  private:
    GifFile file_;
};

fileformat::Description describe(int fd, const std::string& path)
{
    const GifFile file = loadGifFile(fd, path);
    return {file.width, file.height, gif::describe(file)};
}

std::unique_ptr<fileformat::PictureFile> open(int fd, const std::string& path)
{
    return std::make_unique<GifPicture>(loadGifFile(fd, path));
}

std::vector<fileformat::Library> libraries()
{
    // giflib has no call that says its version: the header's is the one built against.
    return {{"giflib", std::to_string(GIFLIB_MAJOR) + "." + std::to_string(GIFLIB_MINOR) + "." +
                           std::to_string(GIFLIB_RELEASE)}};
}

} // namespace

const fileformat::FileFormat& format()
{
    static const fileformat::FileFormat kGif{
        "GIF", &hasGifSignature, &describe, &open, &libraries, nullptr, nullptr, nullptr,
    };
    return kGif;
}

} // namespace gif
