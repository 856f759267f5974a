#include "engine/png/PngFormat.h"

#include "engine/png/PngChunks.h"
#include "engine/png/PngImage.h"
#include "engine/png/PngProcess.h"
#include "engine/graphics/Errors.h"

#include <cerrno>
#include <sys/stat.h>

namespace png {

namespace {

class PngFile : public fileformat::PictureFile {
  public:
    explicit PngFile(PngImage image) : image_(std::move(image)) {}

    void process(const colour::Rule& rule, bool paletteOnly) override { processPng(image_, rule, paletteOnly); }
    std::unique_ptr<PictureFile> copy() const override { return std::make_unique<PngFile>(image_); }
    std::uint64_t changedPixels(const PictureFile& before) const override
    {
        return countChangedPixels(dynamic_cast<const PngFile&>(before).image_, image_);
    }
    std::uint64_t writeTo(graphics::TempFile& temp, const fileformat::WriteOptions& options) const override
    {
        const EncodedPng encoded(image_, {.fast = options.fast});
        temp.write(encoded.pieces());
        std::uint64_t bytes = 0;
        for (const auto& piece : encoded.pieces())
            bytes += piece.size();
        return bytes;
    }

  private:
    PngImage image_;
};

fileformat::Description describe(int fd, const std::string& path)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw graphics::EFOpenError(path, errno);
    const PngSummary summary = readPngHeaders(fd, static_cast<std::uint64_t>(st.st_size));
    return {summary.layout.width, summary.layout.height, describeLayout(summary.layout, summary.transparency)};
}

std::unique_ptr<fileformat::PictureFile> open(int fd, const std::string& path)
{
    return std::make_unique<PngFile>(loadPngFile(fd, path));
}

} // namespace

const fileformat::FileFormat& format()
{
    static const fileformat::FileFormat kPng{
        "PNG", &hasPngSignature, &describe, &open, nullptr, nullptr,
    };
    return kPng;
}

} // namespace png
