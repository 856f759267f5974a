#include "tools/tonsa/InfoCommand.h"

#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/Errors.h"
#include "engine/colour/PixelFormatLabel.h"
#include "tools/tonsa/FailureText.h"
#include "tools/tonsa/LogEscape.h"

#include <exception>

namespace tonsa {

int runInfo(const Options& options, Console& console)
{
    int exitCode = 0;
    for (const std::string& path : options.files) {
        const std::string shown = escapeForLog(path);
        try {
            const graphics::Bitmap bitmap = graphics::loadBmpFile(path);
            console.log({batch::LineStyle::Plain,
                         shown + "\t" + std::to_string(bitmap.width()) + "x" + std::to_string(bitmap.height()) + "\t" +
                             colour::PixelFormatLabel(graphics::ordinal(bitmap.pixelFormat()))});
        } catch (const graphics::EInvalidGraphic&) {
            console.log({batch::LineStyle::Error, shown + "\t-\t未サポートフォーマット"});
            exitCode = 1;
        } catch (const std::exception& e) {
            console.error(failureText(path, e));
            exitCode = 1;
        }
    }
    return exitCode;
}

} // namespace tonsa
