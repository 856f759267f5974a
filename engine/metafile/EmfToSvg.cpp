// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/EmfToSvg.h"

#include "engine/metafile/EmfHeader.h"
#include "engine/metafile/IsolatedCall.h"
#include "engine/metafile/MetafileError.h"
#include "engine/metafile/SvgRoot.h"

#include <emf2svg.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

// libemf2svg calls FcFini() after matching fonts for an enhanced metafile's text.
// That tears fontconfig down under librsvg's text layout (pango), which still holds
// its caches, and fontconfig aborts the program on its next use. Defined here, in
// the file that brings libemf2svg in, this FcFini takes precedence over
// fontconfig's own for every caller in the program, so the call becomes harmless:
// fontconfig simply stays ready until the process ends.
extern "C" void FcFini(void) {}

namespace metafile {

namespace {

struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};

// The frame (0.01 mm) in the coordinates of libemf2svg's drawing: reference-device
// pixels shifted so that the drawn bounds start at the origin.
ViewBox frameInDrawing(const EmfHeader& h)
{
    const double sx = double(h.deviceWidth) / (double(h.deviceWidthMm) * 100.0);
    const double sy = double(h.deviceHeight) / (double(h.deviceHeightMm) * 100.0);
    ViewBox v;
    v.x = h.frame.left * sx - h.bounds.left;
    v.y = h.frame.top * sy - h.bounds.top;
    v.width = (double(h.frame.right) - h.frame.left) * sx;
    v.height = (double(h.frame.bottom) - h.frame.top) * sy;
    return v;
}

} // namespace

std::string emfToSvg(const Metafile& emf)
{
    const EmfHeader header = readEmfHeader(emf.bytes());

    // libemf2svg takes a mutable buffer; it gets a copy of its own.
    std::vector<char> input(emf.bytes().begin(), emf.bytes().end());
    char emptyNamespace[] = "";
    generatorOptions options{};
    options.nameSpace = emptyNamespace;
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    options.imgWidth = 0; // keep the reference device's pixels; our root scales
    options.imgHeight = 0;

    // In a child process: the library crashes on some damaged files. The time
    // limit is generous, for a large file on a busy machine.
    constexpr int kTimeLimitMs = 60000;
    std::optional<std::string> converted = runIsolated(
        [&]() -> std::optional<std::string> {
            char* out = nullptr;
            std::size_t outLength = 0;
            const int ok = emf2svg(input.data(), input.size(), &out, &outLength, &options);
            std::unique_ptr<char, FreeDeleter> owned(out);
            if (ok != 1 || out == nullptr)
                return std::nullopt;
            return std::string(out, outLength);
        },
        kTimeLimitMs);
    if (!converted)
        throwInvalidMetafile();

    std::string svg = std::move(*converted);
    replaceSvgRoot(svg, svgRootTag(emf.width(), emf.height(), frameInDrawing(header)));
    return svg;
}

} // namespace metafile
