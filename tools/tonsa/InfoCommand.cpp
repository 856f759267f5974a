// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/tonsa/InfoCommand.h"

#include "engine/batch/BatchLog.h"
#include "engine/formats/Formats.h"
#include "engine/graphics/Errors.h"
#include "engine/graphics/ReadFile.h"
#include "tools/tonsa/FailureText.h"
#include "tools/tonsa/LogEscape.h"

#include <exception>

namespace tonsa {

namespace {

// Size and format from the headers alone (the format's describe): nothing is
// decoded, so a picture above the pixel memory budget is described like any other.
std::string describeFile(const std::string& path)
{
    struct stat st {};
    const graphics::fileio::FileDescriptor fd = graphics::openRegularFile(path, st);
    if (st.st_size == 0)
        throw graphics::EInvalidGraphic(graphics::Message{graphics::ErrorCode::EmptyFile, {}});
    const fileformat::FileFormat* format = formats::recognise(graphics::readHead(fd.get(), fileformat::kHeadBytes));
    if (format == nullptr)
        throw graphics::EInvalidGraphic();
    const fileformat::Description d = format->describe(fd.get(), path);
    return std::to_string(d.width) + "x" + std::to_string(d.height) + "\t" + d.layout;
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
            // A reader that says what is wrong is quoted; otherwise the run's word for it.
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
