#include "tools/tonsa/InfoCommand.h"

#include "engine/batch/BatchLog.h"
#include "engine/formats/Formats.h"
#include "engine/graphics/Errors.h"
#include "tools/tonsa/FailureText.h"
#include "tools/tonsa/LogEscape.h"

#include <exception>

namespace tonsa {

int runInfo(const Options& options, Console& console)
{
    int exitCode = 0;
    for (const std::string& path : options.files) {
        const std::string shown = escapeForLog(path);
        const fileformat::FileFormat* format = nullptr;
        try {
            format = formats::recogniseFile(path);
            if (format == nullptr)
                throw graphics::EInvalidGraphic();
            const fileformat::Description d = format->describe(path);
            console.log({batch::LineStyle::Plain,
                         shown + "\t" + std::to_string(d.width) + "x" + std::to_string(d.height) + "\t" + d.layout});
        } catch (const graphics::EInvalidGraphic& e) {
            // A reader that says what is wrong is quoted; otherwise the run's word for it.
            const std::string why =
                format != nullptr && format->explainsRefusals ? e.what() : std::string(batch::unsupportedFormatText());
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
