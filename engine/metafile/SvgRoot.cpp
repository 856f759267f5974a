// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/SvgRoot.h"

#include "engine/metafile/MetafileError.h"

#include <cstdio>

namespace metafile {

namespace {

std::string number(double v)
{
    char text[64];
    // "%.6g" keeps six significant digits and drops trailing zeros: 1234.5678 becomes "1234.57"
    // and 0.5 becomes "0.5".
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

} // namespace

std::string svgRootTag(int width, int height, const ViewBox& view)
{
    // A zero extent would make the view box invalid; such a picture draws nothing.
    const double vw = view.width > 0 ? view.width : 1;
    const double vh = view.height > 0 ? view.height : 1;
    // With preserveAspectRatio="none" each axis scales on its own: width 200, height 100 and a
    // view box of 0 0 1000 1000 scale x by 0.2 and y by 0.1.
    return "<svg version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
           " width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"" + number(view.x) + " " +
           number(view.y) + " " + number(vw) + " " + number(vh) +
           "\" preserveAspectRatio=\"none\" overflow=\"hidden\""
           " shape-rendering=\"crispEdges\" text-rendering=\"optimizeSpeed\">";
}

void replaceSvgRoot(std::string& document, const std::string& rootTag)
{
    std::size_t start = 0;
    // A match counts only when whitespace or '>' follows it, so "<svgx" is passed over and the
    // search resumes four characters on; "<svg" at the very end never matches.
    while ((start = document.find("<svg", start)) != std::string::npos) {
        const char next = start + 4 < document.size() ? document[start + 4] : '\0';
        if (next == ' ' || next == '>' || next == '\n' || next == '\t' || next == '\r')
            break;
        start += 4;
    }
    // Reached when no start tag qualifies.
    if (start == std::string::npos)
        throwInvalidMetafile();
    const std::size_t end = document.find('>', start);
    if (end == std::string::npos)
        throwInvalidMetafile();
    // The whole old tag, from '<' through its '>' (hence the +1), gives way to rootTag, so none of
    // its attributes remain.
    document.replace(start, end - start + 1, rootTag);
}

} // namespace metafile
