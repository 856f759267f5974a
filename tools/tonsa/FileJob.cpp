#include "tools/tonsa/FileJob.h"

#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/Errors.h"
#include "tonsaxp/core/PathParts.h"
#include "tonsaxp/core/ProcessBitmap.h"
#include "tools/tonsa/ChangedPixels.h"

#include <exception>

namespace tonsa {

tonsaxp::LogLine dryRunLine(std::string_view name, std::uint64_t changedPixels)
{
    return {tonsaxp::LineStyle::Plain,
            "dry run:\t" + std::string(name) + "\t" + std::to_string(changedPixels) + " pixels would change"};
}

FileOutcome runFileJob(const FileJob& job)
{
    const std::string name = tonsaxp::fileNamePart(job.input);
    FileOutcome outcome;
    try {
        graphics::Bitmap bitmap = graphics::loadBmpFile(job.input);
        const std::uint8_t before = graphics::ordinal(bitmap.pixelFormat());
        if (job.dryRun) {
            graphics::Bitmap processed = bitmap;
            tonsaxp::processBitmap(processed, job.mode, job.color1, job.color2);
            outcome.line = dryRunLine(name, countChangedPixels(bitmap, processed));
            return outcome;
        }
        tonsaxp::processBitmap(bitmap, job.mode, job.color1, job.color2);
        graphics::saveBmpFile(bitmap, job.output);
        const std::uint8_t after = graphics::ordinal(bitmap.pixelFormat());
        outcome.line =
            before == after ? tonsaxp::doneLine(job.mode, name) : tonsaxp::formatChangeLine(name, before, after);
    } catch (const graphics::EInvalidGraphic&) {
        outcome.line = tonsaxp::failureLine(name);
        outcome.failed = true;
    } catch (const graphics::EFOpenError& e) {
        outcome.message = e.what(); // names the file
        outcome.failed = true;
    } catch (const graphics::EFCreateError& e) {
        outcome.message = e.what();
        outcome.failed = true;
    } catch (const std::exception& e) {
        outcome.message = job.input + ": " + e.what();
        outcome.failed = true;
    } catch (...) {
        outcome.message = job.input + ": unexpected failure";
        outcome.failed = true;
    }
    return outcome;
}

} // namespace tonsa
