// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/png/PngFormat.h"

#include "engine/png/PngChunks.h"
#include "engine/png/PngImage.h"
#include "engine/png/PngProcess.h"
#include "engine/graphics/Errors.h"

#include <isa-l.h>
#include <libdeflate.h>
#include <png.h>
#include <zlib.h>

#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace png {

namespace {

// Holds one decoded PngImage for the format registry; every override works on that image alone,
// and nothing is shared between copies.
class PngFile : public fileformat::PictureFile {
  public:
    explicit PngFile(PngImage image) : image_(std::move(image)) {}

    bool process(const colour::Rule& rule, bool paletteOnly) override
    {
        return processPng(image_, rule, paletteOnly);
    }
    // The copy gets its own PngImage, so processing it leaves this one's pixels and palette as
    // they were.
    std::unique_ptr<PictureFile> copy() const override { return std::make_unique<PngFile>(image_); }
    std::uint64_t changedPixels(const PictureFile& before) const override
    {
        // dynamic_cast on a reference throws std::bad_cast unless before is itself a PngFile.
        return countChangedPixels(dynamic_cast<const PngFile&>(before).image_, image_);
    }
    std::uint64_t writeTo(graphics::TempFile& temp, const fileformat::WriteOptions& options) const override
    {
        // The image data is encoded again on each call; only the fast flag is passed on from the
        // write options.
        const EncodedPng encoded(image_, {.fast = options.fast});
        temp.write(encoded.pieces());
        // The sum of the piece sizes is the number of bytes handed to temp.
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
    // The file size from fstat bounds what readPngHeaders will read; a failing fstat reports errno
    // through EFOpenError.
    if (::fstat(fd, &st) != 0)
        throw graphics::EFOpenError(path, errno);
    const PngSummary summary = readPngHeaders(fd, static_cast<std::uint64_t>(st.st_size));
    // Only the chunks are read here, so describing a file allocates nothing for its pixels.
    return {summary.layout.width, summary.layout.height, describeLayout(summary.layout, summary.transparency)};
}

std::unique_ptr<fileformat::PictureFile> open(int fd, const std::string& path)
{
    // Rows stay filtered until an operation needs them otherwise: inverting
    // works on them as they are.
    return std::make_unique<PngFile>(loadPngFile(fd, path, RowState::FilteredWherePossible));
}

std::vector<fileformat::Library> libraries()
{
    // libdeflate and ISA-L have no call that says their version: the headers'
    // are the ones built against.
    const std::string isal = std::to_string(ISAL_MAJOR_VERSION) + "." + std::to_string(ISAL_MINOR_VERSION) + "." +
                             std::to_string(ISAL_PATCH_VERSION);
    return {{"libpng", png_get_libpng_ver(nullptr)},
            {"zlib", zlibVersion()},
            {"libdeflate", LIBDEFLATE_VERSION_STRING},
            {"ISA-L", isal}};
}

} // namespace

const fileformat::FileFormat& format()
{
    // A function-local static is built once, on the first call; its last three entries are left
    // null.
    static const fileformat::FileFormat kPng{
        "PNG", &hasPngSignature, &describe, &open, &libraries, nullptr, nullptr, nullptr,
    };
    return kPng;
}

} // namespace png
