// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/tiff/TiffFormat.h"

#include "engine/tiff/TiffImage.h"
#include "engine/tiff/TiffProcess.h"

#include <tiffio.h>

#include <string_view>

namespace tiffile {

namespace {

// A loaded TIFF as the registry's PictureFile. process recolours image_ in place; copy duplicates
// the whole TiffImage, file bytes included, and changedPixels takes such a copy as before.
class TiffFile : public fileformat::PictureFile {
  public:
    explicit TiffFile(TiffImage image) : image_(std::move(image)) {}

    bool process(const colour::Rule& rule, bool paletteOnly) override
    {
        // Only the latest call's count is kept, replacing any earlier one.
        const ProcessResult result = processTiff(image_, rule, paletteOnly);
        changedPixels_ = result.changedPixels;
        return result.changed;
    }
    std::unique_ptr<PictureFile> copy() const override { return std::make_unique<TiffFile>(*this); }
    // before must be a TiffFile, since the reference dynamic_cast throws std::bad_cast otherwise;
    // colour-map changes are counted here by comparing the two images.
    std::uint64_t changedPixels(const PictureFile& before) const override
    {
        // Pictures without a colour map were counted as they were processed.
        return changedPixels_ + changedPalettePixels(dynamic_cast<const TiffFile&>(before).image_, image_);
    }
    // --fast changes nothing: only PNG has a choice of speed over size.
    std::uint64_t writeTo(graphics::TempFile& temp, const fileformat::WriteOptions&) const override
    {
        // The pieces point into image_ and into encoded itself, so encoded must stay alive until
        // the write below is done.
        const EncodedTiff encoded(image_);
        temp.write(encoded.pieces());
        // The sum of the piece sizes is the number of bytes just written.
        std::uint64_t bytes = 0;
        for (const auto& piece : encoded.pieces())
            bytes += piece.size();
        return bytes;
    }

  private:
    TiffImage image_;
    std::uint64_t changedPixels_ = 0;
};

fileformat::Description describe(int fd, const std::string& path)
{
    const TiffImage image = loadTiffFile(fd, path);
    const TiffPage& first = image.pages.front();
    // Width and height come from the first picture only; the description text covers every page.
    return {first.width, first.height, tiffile::describe(image.pages, image.structure)};
}

std::unique_ptr<fileformat::PictureFile> open(int fd, const std::string& path)
{
    return std::make_unique<TiffFile>(loadTiffFile(fd, path));
}

std::vector<fileformat::Library> libraries()
{
    // "LIBTIFF, Version 4.5.0\nCopyright ...": the number after "Version ".
    const std::string_view text = TIFFGetVersion();
    // Trace: at lands on "V", at + 8 skips "Version ", and the rest is cut at its first newline.
    // Without "Version " the whole text up to its first newline is used; without a newline, find
    // gives npos and the rest is kept whole.
    const std::size_t at = text.find("Version ");
    const std::string_view rest = at == std::string_view::npos ? text : text.substr(at + 8);
    return {{"libtiff", std::string(rest.substr(0, rest.find('\n')))}};
}

} // namespace

const fileformat::FileFormat& format()
{
    // A function-local static, built once on the first call and then shared by every caller.
    static const fileformat::FileFormat kTiff{
        "TIFF", &hasTiffHeader, &describe, &open, &libraries, nullptr, nullptr, nullptr,
    };
    return kTiff;
}

} // namespace tiffile
