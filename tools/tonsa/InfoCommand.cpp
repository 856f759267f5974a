#include "tools/tonsa/InfoCommand.h"

#include "engine/batch/BatchLog.h"
#include "engine/colour/PixelFormatLabel.h"
#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/Errors.h"
#include "engine/png/PngImage.h"
#include "tools/tonsa/FailureText.h"
#include "tools/tonsa/LogEscape.h"

#include <exception>

namespace tonsa {

namespace {

std::string pngInfo(const std::string& path)
{
    const png::PngImage image = png::loadPngFile(path);
    const bool transparency = !image.paletteAlpha.empty() || image.transparentKey.has_value();
    return path + "\t" + std::to_string(image.layout.width) + "x" + std::to_string(image.layout.height) + "\t" +
           png::describeLayout(image.layout, transparency);
}

} // namespace

int runInfo(const Options& options, Console& console)
{
    int exitCode = 0;
    for (const std::string& path : options.files) {
        const std::string shown = escapeForLog(path);
        try {
            if (png::isPngFile(path)) {
                try {
                    console.log({batch::LineStyle::Plain, pngInfo(path)});
                } catch (const graphics::EInvalidGraphic& e) {
                    console.log({batch::LineStyle::Error, path + "\t-\t" + (e.cause().empty() ? std::string(e.what()) : e.cause())});
                    exitCode = 1;
                }
                continue;
            }
            const graphics::Bitmap bitmap = graphics::loadBmpFile(path);
            console.log({batch::LineStyle::Plain,
                         shown + "\t" + std::to_string(bitmap.width()) + "x" + std::to_string(bitmap.height()) + "\t" +
                             colour::PixelFormatLabel(graphics::ordinal(bitmap.pixelFormat()))});
        } catch (const graphics::EInvalidGraphic&) {
            console.log({batch::LineStyle::Error, shown + "\t-\t" + std::string(batch::unsupportedFormatText())});
            exitCode = 1;
        } catch (const std::exception& e) {
            console.error(failureText(path, e));
            exitCode = 1;
        }
    }
    return exitCode;
}

} // namespace tonsa
