// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/tonsa/RenderCommand.h"

#include "engine/batch/PathParts.h"
#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/Errors.h"
#include "engine/graphics/PixelMemory.h"
#include "engine/graphics/ReadFile.h"
#include "engine/graphics/SafeFile.h"
#include "engine/metafile/Metafile.h"
#include "engine/metafile/MetafileRender.h"
#include "engine/png/PngOfBitmap.h"
#include "tools/tonsa/FailureText.h"
#include "tools/tonsa/LogEscape.h"
#include "tools/tonsa/RunPlan.h"

#include <exception>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include <sys/stat.h>

namespace tonsa {

namespace {

// "chart.emf" -> "chart.png"; a name without extension keeps it whole.
std::string pictureName(const std::string& input, PictureType type)
{
    const std::string name = batch::fileNamePart(input);
    const std::string extension = batch::extensionPart(name);
    // For "chart.emf" the stem is "chart"; when the extension is as long as the whole name, the
    // name is kept whole as the stem rather than left empty.
    const std::string stem = extension.size() < name.size() ? name.substr(0, name.size() - extension.size()) : name;
    return stem + (type == PictureType::Bmp ? ".bmp" : ".png");
}

// The metafile drawn at its own size, read and checked as Mirel reads it. Its
// pixels are checked against the budget before anything is drawn.
graphics::Bitmap drawMetafile(const std::string& path)
{
    struct stat st {};
    metafile::MetafileKind kind = metafile::MetafileKind::Windows;
    {
        // The descriptor closes at the end of this block; it is opened only to read the head bytes
        // that tell the metafile kind by content, and loadFile then opens the path again.
        const graphics::fileio::FileDescriptor fd = graphics::openRegularFile(path, st);
        // An empty file is reported as an invalid metafile with EmptyFile as its detail, before
        // any head is read.
        if (st.st_size == 0)
            throw graphics::EInvalidGraphic(graphics::ErrorCode::InvalidMetafile,
                                            graphics::Message{graphics::ErrorCode::EmptyFile, {}});
        kind = metafile::kindOfMetafile(graphics::readHead(fd.get(), metafile::kKindHeadBytes));
    }
    const metafile::Metafile m = metafile::Metafile::loadFile(path, kind);
    // Four bytes per pixel at the metafile's own size, so 1000x800 asks for 3,200,000 bytes; the
    // multiplication is done in 64 bits.
    graphics::checkPixelMemoryBudget(4ull * static_cast<unsigned>(m.width()) * static_cast<unsigned>(m.height()));
    return metafile::renderMetafile(m);
}

struct Rendered {
    int width = 0;
    int height = 0;
    std::vector<graphics::Message> warnings; // what the old file's metadata could not keep
};

// Draws input and puts its picture in place of output, which is locked first
// (another run of ours waits) and replaced whole or not at all.
Rendered renderFile(const std::string& input, const std::string& output, PictureType type)
{
    // The output is locked before anything is drawn, so it stays claimed for the whole render.
    graphics::LockedTarget target(output, {graphics::Links::ReplaceEntry});
    const graphics::Bitmap picture = drawMetafile(input);
    // The temporary file takes over the locked target.
    graphics::TempFile temp(std::move(target));
    if (type == PictureType::Bmp) {
        graphics::writeBmpTo(picture, temp);
    } else {
        const png::PngImage image = png::pngOfBitmap(picture); // the encoding points into it
        const png::EncodedPng encoded(image);
        temp.write(encoded.pieces());
    }
    // The data is synced before replaceTarget and the folder after it, so the new contents are on
    // disk before the name points to them.
    temp.sync();
    temp.replaceTarget();
    graphics::syncFolder(temp.folder());
    // Any metadata the old file could not keep is reported here as warnings.
    return {picture.width(), picture.height(), temp.warnings()};
}

} // namespace

RenderPlan planRender(const Options& options)
{
    RenderPlan plan;
    if (options.outputFile) {
        // --output-file takes exactly one input; with three the refusal reads "--output-file takes
        // one metafile, 3 given; ...".
        if (options.files.size() != 1) {
            plan.refusal = "--output-file takes one metafile, " + std::to_string(options.files.size()) +
                           " given; use --output DIR for several";
            return plan;
        }
        plan.outputs.push_back(*options.outputFile);
    } else {
        // When the folder cannot be prepared, nothing is returned and the reason is already in
        // plan.refusal.
        const std::optional<std::string> folder = prepareOutputFolder(*options.outputDir, plan.refusal);
        if (!folder)
            return plan;
        std::map<std::string, std::string> byName;
        for (const std::string& input : options.files) {
            const std::string name = pictureName(input, options.pictureType);
            // a/x.emf and b/x.wmf both map to x.png, so the second is refused and both inputs are
            // named.
            const auto [it, fresh] = byName.emplace(name, input);
            if (!fresh) {
                plan.refusal = input + " and " + it->second + " would both be drawn into " + *folder + name;
                return plan;
            }
            plan.outputs.push_back(*folder + name);
        }
    }
    // A picture written over one of the run's metafiles would lose it.
    std::set<std::pair<dev_t, ino_t>> inputs;
    // Files are compared by device and inode, so another spelling of the same file is still
    // caught; paths with no identity, such as outputs not yet made, are skipped.
    for (const std::string& input : options.files)
        if (const auto id = fileIdentity(input))
            inputs.insert(*id);
    for (const std::string& output : plan.outputs)
        if (const auto id = fileIdentity(output); id && inputs.contains(*id)) {
            plan.refusal = output + " is one of the metafiles to draw; its picture would replace it";
            return plan;
        }
    return plan;
}

int runRender(const Options& options, Console& console)
{
    const RenderPlan plan = planRender(options);
    // A refusal ends the run with exit 2 before any file is drawn.
    if (!plan.refusal.empty()) {
        console.error(escapeForLog(plan.refusal));
        return 2;
    }
    int code = 0;
    const std::size_t count = options.files.size();
    // A failing file sets exit code 1, but the run goes on to the remaining files.
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& input = options.files[i];
        try {
            const Rendered r = renderFile(input, plan.outputs[i], options.pictureType);
            // Each line holds the input, its size as WIDTHxHEIGHT and the output, separated by
            // tabs.
            console.log({batch::LineStyle::Plain, escapeForLog(input) + "\t" + std::to_string(r.width) + "x" +
                                                      std::to_string(r.height) + "\t" + escapeForLog(plan.outputs[i])});
            for (const graphics::Message& warning : r.warnings)
                console.error(warningText(warning));
        } catch (const std::exception& e) {
            console.error(failureText(input, e));
            code = 1;
        }
        // The bar advances after every file, whether it succeeded or failed.
        console.progress(i + 1, count);
    }
    console.endProgress();
    return code;
}

} // namespace tonsa
