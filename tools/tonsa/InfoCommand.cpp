#include "tools/tonsa/InfoCommand.h"

#include "engine/batch/BatchLog.h"
#include "engine/colour/PixelFormatLabel.h"
#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/Errors.h"
#include "engine/graphics/ReadFile.h"
#include "engine/png/PngImage.h"
#include "tools/tonsa/FailureText.h"
#include "tools/tonsa/LogEscape.h"

#include <exception>

namespace tonsa {

namespace {

// Size and format from the headers alone: nothing is decoded, so a picture
// above the pixel memory budget is described like any other.
std::string describeFile(const std::string& path)
{
    struct stat st {};
    const graphics::fileio::FileDescriptor fd = graphics::openRegularFile(path, st);
    if (st.st_size == 0)
        throw graphics::EInvalidGraphic(graphics::Message{graphics::ErrorCode::EmptyFile, {}});
    if (png::hasPngSignature(graphics::readHead(fd.get(), png::kSignature.size()))) {
        const png::PngSummary png = png::readPngHeaders(fd.get(), static_cast<std::uint64_t>(st.st_size));
        return std::to_string(png.layout.width) + "x" + std::to_string(png.layout.height) + "\t" +
               png::describeLayout(png.layout, png.transparency);
    }
    const graphics::BmpLayout bmp = graphics::readBmpHeaders(fd.get(), path);
    return std::to_string(bmp.width) + "x" + std::to_string(bmp.height) + "\t" +
           colour::PixelFormatLabel(graphics::ordinal(bmp.format));
}

} // namespace

int runInfo(const Options& options, Console& console)
{
    int exitCode = 0;
    for (const std::string& path : options.files) {
        const std::string shown = escapeForLog(path);
        try {
            console.log({batch::LineStyle::Plain, shown + "\t" + describeFile(path)});
        } catch (const graphics::EInvalidGraphic& e) {
            const std::string why = e.cause().empty() ? std::string(batch::unsupportedFormatText()) : e.cause();
            console.log({batch::LineStyle::Error, shown + "\t-\t" + why});
            exitCode = 1;
        } catch (const std::exception& e) {
            console.error(failureText(path, e));
            exitCode = 1;
        }
    }
    return exitCode;
}

} // namespace tonsa
